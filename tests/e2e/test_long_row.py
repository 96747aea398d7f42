"""Rows longer than the raised frame: the number to type next stays in view inside the frame
and follows what the entry box holds; the sentence's text (what a screen reader reads) stays
whole.

Whether the next number is in view is read off the screen: once it is typed, the entry box
shows it at its right end in the same face, and that drawing (".NNN." from full stop to full
stop) must be found in the frame as it stood just before."""

import os
import sys
import time
import unittest

sys.path.insert(0, os.path.dirname(__file__))
sys.path.insert(0, os.path.join(os.path.dirname(__file__), "..", "support"))
import harness  # noqa: E402
from ink import best_match, blots, full_stops  # noqa: E402

# (count, how many numbers are typed before each look at the frame)
ROWS = [(12, (0, 5, 10, 11)), (1000, (0, 9, 60, 250))]
# Mean difference of ink strength (0..1) between a drawing and the place it is found at. The
# same text drawn twice measured 0.003 apart; other numbers 0.09 and more.
SAME_TEXT = 0.04

display = None


def setUpModule():
    global display
    display = harness.Display(dpi=96)


def tearDownModule():
    display.close()


def strength(pixels):
    """Ink strength, 0 (background) to 1, of every pixel, rows of columns."""
    bg = pixels.background()
    return [[max(abs(a - b) for a, b in zip(pixels.rgb(x, y), bg)) / 255.0
             for x in range(pixels.width)] for y in range(pixels.height)]


class LongRow(unittest.TestCase):
    def check(self, count, checkpoints):
        app = harness.Korvella()
        try:
            sentence = app.set_count(count)
            bevel = app.device_rect(next(c for c in app.entry().parent
                                         if c.getRoleName() == "filler"))
            # Inside the frame's lines.
            inside = (bevel[0] + 2, bevel[1] + 2, bevel[2] - 4, bevel[3] - 4)
            entry_rect = app.device_rect(app.entry())
            entry_inside = (entry_rect[0] + 2, entry_rect[1] + 2, entry_rect[2] - 4,
                            entry_rect[3] - 4)
            numbers = sentence.split(".")[:-1]
            typed, frame = "", None
            for done in checkpoints:
                self.type_to(app, "".join(n + "." for n in numbers[:done]), typed)
                typed = app.text_of(app.entry())
                frame = self.frame_after(inside, frame if done else None)
                # The sentence's ink stays inside the frame: none reaches its lines.
                blue = [x for x, _, c in frame.ink() if c[2] - max(c[0], c[1]) > 60]
                self.assertTrue(blue and max(blue) < frame.width - 1,
                                "count %d: the sentence stays inside the raised frame" % count)
                # Type the next number; the entry box then shows it at its right end.
                self.type_to(app, typed + numbers[done] + ".", typed)
                typed = app.text_of(app.entry())
                # The digits' height, from the frame, which has no cursor.
                heights = sorted(b[3] - b[1] for b in blots(strength(frame)) if b[3] - b[1] >= 4)
                digit_height = heights[len(heights) // 2]
                entry = harness.wait_for(lambda: self.without_cursor(entry_inside, digit_height),
                                         10, "the entry box between the cursor's blinks")
                score = self.find_next(frame, entry)
                # A slow build (the sanitizers') may still be painting the frame: look again for
                # a while. The view also keeps the number just typed, so a later look is as
                # good, and a label that does not follow the entry never shows it.
                deadline = time.monotonic() + 10
                while score > SAME_TEXT and time.monotonic() < deadline:
                    time.sleep(0.3)
                    entry = harness.wait_for(
                        lambda: self.without_cursor(entry_inside, digit_height), 10,
                        "the entry box between the cursor's blinks")
                    score = min(score, self.find_next(
                        harness.stable_crop(inside, what="the frame"), entry))
                if score > SAME_TEXT:
                    app.save_screenshot(display, "long-row-%d-%d-failed.png" % (count, done))
                sys.stderr.write("count %d, %d typed: %r drawn in the frame with mean "
                                 "difference %.3f\n" % (count, done, numbers[done], score))
                self.assertLessEqual(score, SAME_TEXT, "count %d, %d typed: the next number, "
                                     "%s, is in view" % (count, done, numbers[done]))
            app.save_screenshot(display, "long-row-%d.png" % count)
            self.assertEqual(app.sentence(), sentence, "the label's text stays the whole sentence")
            self.assertTrue(harness.is_sentence(app.sentence(), count))
        finally:
            self.assertEqual(app.close(), 0)

    @staticmethod
    def without_cursor(rect, digit_height):
        """The entry box's pixels while the blinking text cursor is off: no blot taller than
        the digits (the cursor, one line high, touches the last full stop)."""
        pixels = harness.screen_pixels().crop(rect)
        heights = [b[3] - b[1] for b in blots(strength(pixels))]
        return pixels if heights and max(heights) <= digit_height + 1 else None

    @staticmethod
    def frame_after(rect, before):
        """The frame once it has finished painting what was typed: changed from `before`, where
        it changes within a few seconds (a frame that stays put is checked as it stands)."""
        if before is not None:
            try:
                return harness.stable_crop(rect, before.data, "the frame to follow", timeout=5)
            except AssertionError:
                pass
        return harness.stable_crop(rect, what="the frame")

    @staticmethod
    def type_to(app, target, typed):
        app.type_keypad(target[len(typed):])
        harness.wait_for(lambda: app.text_of(app.entry()) == target, 60, "the typed part")

    def find_next(self, frame, entry):
        """How well the entry box's drawing of its last number, with its full stop, matches
        some place of the frame."""
        entry_ink = strength(entry)
        stops, baseline = full_stops(entry_ink)
        self.assertTrue(stops, "the entry box shows the typed numbers")
        # From just past the full stop before it (the first number has none: from the text's
        # start), so that the number is found also where the frame begins with it.
        left = stops[-2][2] + 1 if len(stops) > 1 else min(b[0] for b in blots(entry_ink))
        right = stops[-1][2]
        # From the top of the digits (or higher) down to the baseline.
        template = [row[left:right + 1] for row in entry_ink[max(0, baseline - 9):baseline + 1]]
        frame_ink = strength(frame)
        _, frame_baseline = full_stops(frame_ink)
        self.assertIsNotNone(frame_baseline, "the frame shows text")
        return best_match(template, frame_ink, frame_baseline)


for _count, _checkpoints in ROWS:
    setattr(LongRow, "test_count_%d" % _count,
            lambda self, c=_count, k=_checkpoints: self.check(c, k))

if __name__ == "__main__":
    harness.run_tests(globals())

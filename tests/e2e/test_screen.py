"""What a person sees and presses, at 96, 120 and 144 dpi: the rendered pixels of the window
(the sentence's colour, the whole timing message, the settings page's frame) and real key
events (Enter on a focused button, Enter with modifiers in the entry box)."""

import os
import re
import sys
import unittest

sys.path.insert(0, os.path.dirname(__file__))
import harness  # noqa: E402

TIME = harness.TIME
BOTH_STAMPS = re.compile(r"You time is:(%s)\.\.\.(%s)$" % (TIME, TIME))
COUNT_LABEL = "Количество чисел в одном предложении"


def longest_run(flags):
    best = run = 0
    for flag in flags:
        run = run + 1 if flag else 0
        best = max(best, run)
    return best


class Completions:
    """One run of the program in a locale, with the status line's pixels after each of three
    completions."""

    def __init__(self, locale):
        self.locale = locale
        self.app = harness.Korvella(env={"LC_ALL": locale})
        self.status_rect = None
        self.shots = []  # (status text, pixels of the status line's label)
        for _ in range(3):
            self.complete()

    def complete(self):
        app = self.app
        status = app.complete_sentence()
        label = app.status_label()
        self.status_rect = app.device_rect(label)
        previous = self.shots[-1][1].data if self.shots else None
        self.shots.append((status, harness.stable_crop(self.status_rect, previous,
                                                       "the new status")))


class Screen:
    """The pixel checks, run at the density of the subclass."""

    dpi = None

    @classmethod
    def setUpClass(cls):
        cls.display = harness.Display(dpi=cls.dpi)
        cls.runs = {}
        try:
            # A 24-hour locale first, then the 12-hour one, whose run the other tests reuse.
            for locale in ("ru_RU.UTF-8", "en_US.UTF-8"):
                cls.runs[locale] = Completions(locale)
                if locale != "en_US.UTF-8":
                    cls.runs[locale].app.close()
        except BaseException:
            cls.tearDownClass()
            raise
        cls.app = cls.runs["en_US.UTF-8"].app
        cls.scale = cls.app.device_scale()
        suffix = "" if cls.dpi == 96 else "-%ddpi" % cls.dpi
        if cls.dpi in (96, 144):
            cls.app.save_screenshot(cls.display, "practice%s.png" % suffix)

    @classmethod
    def tearDownClass(cls):
        run = cls.runs.get("en_US.UTF-8")
        if run is not None:
            run.app.close()
        cls.display.close()

    def device(self, design_pixels):
        return max(1, round(design_pixels * self.scale))

    def show(self, caption, node):
        showing = self.app.pyatspi.STATE_SHOWING
        self.app.click(self.app.tab(caption))
        return harness.wait_for(lambda: node().getState().contains(showing) and node(), 10,
                                "the page %s" % caption)

    def test_sentence_is_blue_and_other_labels_are_not(self):
        app = self.app
        entry = self.show("Korvella", app.entry)
        labels = [c for c in entry.parent if c.getRoleName() == "label"]
        sentence = harness.stable_crop(app.device_rect(labels[0]), what="the sentence")
        ink = sentence.ink()
        self.assertGreater(len(ink), 20, "the sentence has ink")
        pure = [c for _, _, c in ink if c[0] <= 40 and c[1] <= 40 and c[2] >= 215]
        self.assertTrue(pure, "some of the sentence's ink is pure blue: %r" % ink[:5])
        grey = [c for _, _, c in ink if c[2] - max(c[0], c[1]) < 40]
        self.assertEqual(grey, [], "all of the sentence's ink is blue")
        instruction = harness.stable_crop(app.device_rect(labels[1]),
                                          what="the instruction").ink()
        self.assertTrue([c for _, _, c in instruction if max(c) < 100], "the instruction is dark")
        coloured = [c for _, _, c in instruction if max(c) - min(c) > 24]
        self.assertEqual(coloured, [], "the instruction keeps the neutral window-text colour")

    def test_status_shows_the_whole_message(self):
        for locale, run in sorted(self.runs.items()):
            with self.subTest(locale=locale):
                (_, first), (_, second), (status, third) = run.shots
                self.assertRegex(status, BOTH_STAMPS)
                left, right = harness.ink_columns(third)
                margin = third.width - 1 - right
                sys.stderr.write("status at %d dpi, %s: %r ends %d device px before its box's "
                                 "right edge (box %d px wide)\n"
                                 % (self.dpi, locale, status, margin, third.width))
                self.assertGreaterEqual(margin, self.device(2), "the text ends inside its box")
                # Each completion adds one stamp of the same width: the third message is as
                # much wider than the second as the second than the first, unless it is cut.
                widths = [harness.ink_columns(p)[1] for p in (first, second, third)]
                self.assertAlmostEqual(widths[2] - widths[1], widths[1] - widths[0],
                                       delta=self.device(2), msg="ink ends %r" % widths)

    def test_settings_page_frame(self):
        app = self.app
        box = self.show("Настройка", app.count_box)
        group = box.parent
        rect = app.device_rect(group)
        pixels = harness.stable_crop(rect, what="the settings page")
        bg = pixels.background()

        def line(x, y):
            c = pixels.rgb(x, y)
            return max(abs(c[i] - bg[i]) for i in range(3)) > 15

        rows = [y for y in range(pixels.height)
                if longest_run(line(x, y) for x in range(pixels.width)) >= 0.4 * pixels.width]
        cols = [x for x in range(pixels.width)
                if longest_run(line(x, y) for y in range(pixels.height)) >= 0.6 * pixels.height]
        self.assertTrue(rows and cols, "the frame's lines are found")
        top, bottom, left, right = min(rows), max(rows), min(cols), max(cols)

        # The count label's ink stands clear of every frame line.
        label = [c for c in group if c.getRoleName() == "label" and c.name == COUNT_LABEL][0]
        lx, ly, lw, lh = app.device_rect(label)
        ink = [(x, y) for x, y, _ in pixels.ink()
               if lx - rect[0] <= x < lx - rect[0] + lw and ly - rect[1] <= y < ly - rect[1] + lh
               and y not in rows and x not in cols]
        self.assertTrue(ink, "the count label has ink")
        ink_left, ink_right = min(x for x, _ in ink), max(x for x, _ in ink)
        ink_top, ink_bottom = min(y for _, y in ink), max(y for _, y in ink)
        clear = self.device(2)
        sys.stderr.write("count label at %d dpi: %d px below the top line, %d px inside the "
                         "right line\n" % (self.dpi, ink_top - top - 1, right - ink_right - 1))
        self.assertTrue(all(y < ink_top - clear or y > ink_bottom + clear for y in rows),
                        "no horizontal frame line within %d px of the label: rows %r, ink %d..%d"
                        % (clear, rows, ink_top, ink_bottom))
        self.assertTrue(all(x < ink_left - clear or x > ink_right + clear for x in cols),
                        "no vertical frame line within %d px of the label: cols %r, ink %d..%d"
                        % (clear, cols, ink_left, ink_right))

        # The caption sits on the top line, which is broken behind it: the line's stretch
        # from the left corner ends before the caption, its long stretch starts after it.
        corner = next(x for x in range(left, pixels.width) if not line(x, top))
        far = max(self.line_runs(line, top, pixels.width), key=lambda r: r[1] - r[0])[0]
        self.assertGreaterEqual(far - corner, self.device(20),
                                "the frame's top line is broken behind the caption")
        caption = [y for x, y, _ in pixels.ink() if corner <= x < far]
        self.assertTrue(any(y < top for y in caption) and any(y > top for y in caption),
                        "the caption straddles the frame's top line")

        # The row of controls stands inside the frame, below the label.
        for node in (box, app.find_role("push button", "Применить"),
                     app.find_role("push button", "Восстановить")):
            x, y, w, h = app.device_rect(node)
            x, y = x - rect[0], y - rect[1]
            self.assertTrue(left < x and x + w - 1 < right and ink_bottom < y
                            and y + h - 1 < bottom, "%s inside the frame" % node.name)

        # The buttons' captions stand clear of the buttons' own edges.
        for caption in ("Применить", "Восстановить"):
            x, y, w, h = app.device_rect(app.find_role("push button", caption))
            button = pixels.crop((x - rect[0], y - rect[1], w, h))
            text = [px for px, _, c in button.ink() if max(c) < 110]
            self.assertTrue(text, "%s has a caption" % caption)
            sys.stderr.write("%s at %d dpi: caption %d px from the left edge, %d from the right\n"
                             % (caption, self.dpi, min(text), w - 1 - max(text)))
            self.assertGreaterEqual(min(min(text), w - 1 - max(text)), self.device(3),
                                    "%s: the caption stands clear of the button's edges" % caption)

    @staticmethod
    def line_runs(line, y, width):
        """[a, b) stretches of line pixels in row y."""
        found, start = [], None
        for x in range(width + 1):
            if x < width and line(x, y):
                start = x if start is None else start
            elif start is not None:
                found.append((start, x))
                start = None
        return found


class Keyboard:
    """Real key events: Enter on a focused button, and Enter with modifiers in the entry box."""

    def focused(self, node):
        return node.getState().contains(self.app.pyatspi.STATE_FOCUSED)

    def type_count(self, text):
        app = self.app
        app.click(app.count_box())
        app.key("ctrl+a", *text)
        harness.wait_for(lambda: app.text_of(app.count_box()) == text, 10, "count %s" % text)

    def test_enter_clicks_the_focused_button(self):
        app = self.app
        self.show("Настройка", app.count_box)
        restore = app.find_role("push button", "Восстановить")
        apply_ = app.find_role("push button", "Применить")
        for enter in ("Return", "KP_Enter"):
            self.type_count("7")
            app.key("Tab")
            harness.wait_for(lambda: self.focused(restore), 10, "Восстановить focused")
            app.key(enter)
            harness.wait_for(lambda: app.text_of(app.count_box()) == "3", 10,
                             "%s on Восстановить restores 3" % enter)
        self.type_count("9")
        app.key("Tab", "Tab")
        harness.wait_for(lambda: self.focused(apply_), 10, "Применить focused")
        app.key("Return")
        # Keys arrive in order: once the next one has moved the focus, Enter was handled.
        app.key("shift+Tab")
        harness.wait_for(lambda: self.focused(restore), 10, "Восстановить focused again")
        self.assertEqual(app.text_of(app.count_box()), "9", "Применить changes nothing")
        self.assertIsNone(app.proc.poll(), "the program still runs")

    def test_modified_enter_in_the_entry_box(self):
        app = self.app
        self.show("Korvella", app.entry)
        app.click(app.entry())
        harness.wait_for(app.entry_state_focused, 10, "the entry box focused")
        app.key("ctrl+a", "BackSpace")
        harness.wait_for(lambda: app.text_of(app.entry()) == "", 10, "an empty entry box")
        sentence, status = app.sentence(), app.status()
        app.type_keypad(sentence)
        harness.wait_for(lambda: app.text_of(app.entry()) == sentence, 10, "the typed sentence")
        for chord in ("ctrl+Return", "alt+Return", "ctrl+KP_Enter", "alt+KP_Enter"):
            app.key(chord)
            # One more key after it: once it has arrived, the chord has been handled.
            app.type_keypad("1")
            harness.wait_for(lambda: app.text_of(app.entry()) != sentence, 10, "the next key")
            self.assertEqual(app.text_of(app.entry()), sentence + "1",
                             "%s neither completes nor types anything" % chord)
            self.assertEqual((app.sentence(), app.status()), (sentence, status), chord)
            app.key("BackSpace")
            harness.wait_for(lambda: app.text_of(app.entry()) == sentence, 10, "the sentence")
        app.key("shift+Return")
        harness.wait_for(lambda: app.text_of(app.entry()) == "", 10, "Shift+Enter completes")
        harness.wait_for(lambda: app.status() != status, 10, "a new status")


# One density per process: the accessibility bus is bound once per process, and each density
# needs its own X server and bus. The module run without one runs all three side by side.
DENSITY = int(os.environ.get("KORVELLA_SCREEN_DPI", "0"))
DENSITIES = (96, 120, 144)

if DENSITY:
    class AtDensity(Screen, *((Keyboard,) if DENSITY == 96 else ()), unittest.TestCase):
        dpi = DENSITY


if __name__ == "__main__":
    if DENSITY:
        harness.run_tests(globals())
    else:
        harness.run_each_density(__file__, DENSITIES, "KORVELLA_SCREEN_DPI")

"""What the Win32 back end does itself that the system's controls would do otherwise, checked on
the real .exe under wine: the sentence stays readable on a dark button face, a held arrow of the
count box repeats on the program's own timer (400 ms, then every 100 ms), not the up-down
control's, and a move to a denser monitor (WM_DPICHANGED) lays the window out again. Uses the
end-to-end harness (KORVELLA_EXE, KORVELLA_PROBE)."""

import collections
import os
import sys
import time
import unittest

sys.path.insert(0, os.path.join(os.path.dirname(__file__), ".."))
import winharness as h  # noqa: E402

session = None


def setUpModule():
    global session
    session = h.Session(dpi=96)


def tearDownModule():
    session.close()


def restart_wine():
    """System colours are read when the wine session starts: the next one sees a change."""
    session.probe.close()
    session.run(["wineserver", "-k"], check=False)
    session.run(["wineserver", "-w"], check=False)
    session.probe = h.Probe(session.env)


def luminance(rgb):
    def channel(v):
        c = v / 255
        return c / 12.92 if c <= 0.04045 else ((c + 0.055) / 1.055) ** 2.4
    r, g, b = (channel(v) for v in rgb)
    return 0.2126 * r + 0.7152 * g + 0.0722 * b


def contrast(a, b):
    la, lb = luminance(a), luminance(b)
    return (max(la, lb) + 0.05) / (min(la, lb) + 0.05)


class DarkFace(unittest.TestCase):
    COLORS = r"HKCU\Control Panel\Colors"
    # A dark theme's button face, with light text on it.
    SETTINGS = {"ButtonFace": "32 32 32", "WindowText": "255 255 255", "ButtonText": "255 255 255"}

    def setUp(self):
        for name, value in self.SETTINGS.items():
            session.run(["wine", "reg", "add", self.COLORS, "/v", name, "/t", "REG_SZ", "/d",
                         value, "/f"])
        restart_wine()
        self.app = session.start()
        self.app.activate()

    def tearDown(self):
        self.assertEqual(self.app.close(), 0)
        for name in self.SETTINGS:
            session.run(["wine", "reg", "delete", self.COLORS, "/v", name, "/f"], check=False)
        restart_wine()

    def test_the_sentence_is_blue_and_readable(self):
        label = self.app.sentence_label()
        image = session.screenshot()
        left, top, right, bottom = label["rect"]
        pixels = collections.Counter(image.pixel(x, y) for y in range(top, bottom)
                                     for x in range(left, right))
        background = pixels.most_common(1)[0][0]
        self.assertLess(luminance(background), 0.05, "the page is dark: %s" % (background,))
        # The text's own colour: the commonest one that stands out from the page (smoothed
        # edges are mixtures, and rarer).
        ink = [(n, rgb) for rgb, n in pixels.items() if contrast(rgb, background) > 1.5]
        self.assertTrue(ink, "the sentence is drawn")
        colour = max(ink)[1]
        self.assertGreater(colour[2], max(colour[0], colour[1]), "still blue: %s" % (colour,))
        self.assertGreaterEqual(contrast(colour, background), 4.5,
                                "%s on %s reads at 4.5:1 or more" % (colour, background))


class HeldArrow(unittest.TestCase):
    def setUp(self):
        self.app = session.start()
        self.app.activate()
        self.app.show_page(1)

    def tearDown(self):
        self.assertEqual(self.app.close(), 0)

    def count(self):
        return int(self.app.text(self.app.count_box()))

    def hold_up_arrow(self, seconds):
        dump = self.app.dump()
        arrows = [c for c in self.app.of_class(dump, "msctls_updown32") if c["visible"]][0]
        left, top, right, _ = arrows["rect"]
        before = self.count()
        session.xdotool("mousemove", str((left + right) // 2), str(top + 3), "mousedown", "1")
        time.sleep(seconds)
        session.xdotool("mouseup", "1")
        time.sleep(0.3)
        return self.count() - before

    def test_a_click_steps_once(self):
        self.assertEqual(self.hold_up_arrow(0.15), 1)

    def test_a_hold_repeats_after_400_ms_then_every_100_ms(self):
        # Held 1.05 s: the press, then 400, 500, ... 1000 ms. The up-down's own repeat (another
        # delay, and faster as it goes on) would add its steps to these.
        steps = self.hold_up_arrow(1.05)
        self.assertGreaterEqual(steps, 6, "the hold repeats")
        self.assertLessEqual(steps, 9, "only the program's own repeat steps")


class DensityChange(unittest.TestCase):
    WM_DPICHANGED = 0x02E0

    def setUp(self):
        self.app = session.start()
        self.app.activate()

    def tearDown(self):
        self.assertEqual(self.app.close(), 0)

    @staticmethod
    def width(control):
        return control["rect"][2] - control["rect"][0]

    def test_a_denser_monitor_scales_the_window_and_its_controls(self):
        before = self.app.dump()
        self.assertEqual(self.width(before["window"]), 235, "designed at 96 dpi")
        self.assertEqual(self.width(self.app.entry(before)), 217)
        # As Windows sends it on a move to a 144-dpi monitor (here without a suggested
        # rectangle, which cannot be posted from another process).
        dpi = 144 | 144 << 16
        self.assertTrue(session.probe.ask("post %d %d %d 0" % (self.app.hwnd, self.WM_DPICHANGED,
                                                               dpi))["ok"])
        # Text height 20 at 144 dpi: every designed length times 20/13, rounded.
        h.wait_for(lambda: self.width(self.app.dump()["window"]) == 362, 10,
                   "the window at 362 pixels")
        after = self.app.dump()
        self.assertEqual(after["window"]["rect"][3] - after["window"]["rect"][1], 228)
        self.assertEqual(self.width(self.app.entry(after)), 334)
        label = self.app.sentence_label(after)
        self.assertEqual(label["rect"][3] - label["rect"][1], 20, "the sentence's line height")


if __name__ == "__main__":
    unittest.main()

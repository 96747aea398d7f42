"""The window's size as a window manager sees it: the least it may be made, and its size on a
second monitor of another density. (At 144 dpi the least size is checked in test_hidpi.)"""

import os
import subprocess
import sys
import unittest

sys.path.insert(0, os.path.dirname(__file__))
import harness  # noqa: E402

# The designed client area at 96 dpi, in device pixels.
DESIGN = (227, 120)
display = None


def setUpModule():
    # Two monitors side by side on one X screen; the program is told the right one is at
    # twice the density, as a desktop with a 2x monitor beside a 1x one tells it.
    global display
    display = harness.Display(dpi=96, size=(2048, 768))
    try:
        for name, x, output in (("LEFT", 0, "screen"), ("RIGHT", 1024, "none")):
            subprocess.run(["xrandr", "--setmonitor", name, "1024/271x768/203+%d+0" % x,
                            output], check=True, capture_output=True)
    except BaseException:
        display.close()
        raise


def tearDownModule():
    display.close()


class WindowSize(unittest.TestCase):
    def setUp(self):
        self.app = harness.Korvella(env={"LC_ALL": "C.UTF-8",
                                         "QT_SCREEN_SCALE_FACTORS": "LEFT=1;RIGHT=2"})

    def tearDown(self):
        self.assertEqual(self.app.close(), 0)

    def test_the_designed_size_is_the_least(self):
        self.assertEqual(tuple(self.app.window_geometry()[2:]), DESIGN)
        self.assertEqual(self.app.minimum_size(), DESIGN)

    def entry_shown_whole(self, scale):
        """The entry box lies inside the window at its designed width."""
        app = self.app
        wx, wy, ww, wh = app.window_geometry()
        x, y, w, h = app.device_rect(app.entry())
        return (x >= wx and y >= wy and x + w <= wx + ww and y + h <= wy + wh
                and abs(w - 217 * scale) <= 2)

    def test_moving_to_another_density_keeps_the_designed_size(self):
        app = self.app
        for x, scale in ((1200, 2), (100, 1)):
            with self.subTest(x=x):
                harness.xdotool("windowmove", app.window_id, str(x), "100")
                size = (DESIGN[0] * scale, DESIGN[1] * scale)
                try:
                    harness.wait_for(lambda: tuple(app.window_geometry()[2:]) == size, 10)
                except AssertionError:
                    self.fail("the window is %dx%d, not %dx%d"
                              % (tuple(app.window_geometry()[2:]) + size))
                harness.wait_for(lambda: self.entry_shown_whole(scale), 10,
                                 "the entry box whole")
                self.assertEqual(app.minimum_size(), size)


if __name__ == "__main__":
    harness.run_tests(globals())

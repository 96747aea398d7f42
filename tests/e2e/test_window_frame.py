"""The window's outer size under a window manager that frames it: the designed outer size,
whatever the manager's frame is, and no smaller."""

import os
import shutil
import subprocess
import sys
import unittest

sys.path.insert(0, os.path.dirname(__file__))
import harness  # noqa: E402

# The designed outer size at 96 dpi, in device pixels.
OUTER = (235, 148)
display = None
manager = None


def setUpModule():
    global display, manager
    for tool in ("openbox", "xprop"):
        if shutil.which(tool) is None:
            harness._fail_setup("%s is missing; scripts/deps.sh test installs it" % tool)
    display = harness.Display(dpi=96)
    try:
        manager = subprocess.Popen(["openbox", "--sm-disable"], stdout=subprocess.DEVNULL,
                                   stderr=subprocess.DEVNULL)
        harness.wait_for(lambda: b"window id" in subprocess.run(
            ["xprop", "-root", "_NET_SUPPORTING_WM_CHECK"], capture_output=True).stdout,
            20, "openbox")
    except BaseException:
        tearDownModule()
        raise


def tearDownModule():
    if manager is not None:
        manager.terminate()
        manager.wait(10)
    display.close()


def frame_extents(window_id):
    """The frame the window manager put around the window: left, right, top, bottom."""
    out = subprocess.run(["xprop", "-id", str(window_id), "_NET_FRAME_EXTENTS"],
                         capture_output=True, text=True).stdout
    if "=" not in out:
        return None
    return tuple(int(v) for v in out.split("=")[1].split(","))


class WindowFrame(unittest.TestCase):
    def test_the_outer_size_is_the_designed_one(self):
        app = harness.Korvella(env={"LC_ALL": "C.UTF-8"})
        try:
            left, right, top, bottom = harness.wait_for(
                lambda: frame_extents(app.window_id), 20, "the frame's extents")
            print("openbox's frame: left %d, right %d, top %d, bottom %d"
                  % (left, right, top, bottom), file=sys.stderr)
            # A frame thinner than the design's own, or the test could not tell the outer size
            # kept from the designed client area kept.
            self.assertLess(left + right, 8)
            self.assertLess(top + bottom, 28)
            client = (OUTER[0] - left - right, OUTER[1] - top - bottom)
            try:
                harness.wait_for(lambda: tuple(app.window_geometry()[2:]) == client, 10)
            except AssertionError:
                self.fail("the client area is %dx%d inside a %d+%d x %d+%d frame, not %dx%d"
                          % (tuple(app.window_geometry()[2:]) + (left, right, top, bottom)
                             + client))
            self.assertEqual(app.minimum_size(), client)
            # The controls follow: the status bar still runs along the client area's foot.
            bar = app.find_role("status bar")
            x, y, w, h = app.device_rect(bar)
            wx, wy, ww, wh = app.window_geometry()
            self.assertEqual((y + h, w), (wy + wh, ww))
        finally:
            self.assertEqual(app.close(), 0)


if __name__ == "__main__":
    harness.run_tests(globals())

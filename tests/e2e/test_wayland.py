"""Smoke test under a headless Wayland compositor: the program starts on Qt's Wayland platform,
shows its window, and its accessibility tree reads the sentence."""

import os
import sys
import unittest

sys.path.insert(0, os.path.dirname(__file__))
import harness  # noqa: E402

display = None


def setUpModule():
    global display
    display = harness.Display(wayland=True)


def tearDownModule():
    display.close()


class Wayland(unittest.TestCase):
    def test_starts_and_reads_the_sentence(self):
        # No DISPLAY and the Wayland platform forced: there is no X server to fall back on.
        self.assertNotIn("DISPLAY", os.environ)
        app = harness.Korvella(env={"QT_QPA_PLATFORM": "wayland", "LC_ALL": "C.UTF-8"})
        try:
            window = harness.wait_for(app.window_node, 20,
                                      "the window in the accessibility tree")
            harness.wait_for(lambda: window.getState().contains(app.pyatspi.STATE_SHOWING), 20,
                             "the window on show")
            self.assertEqual(app.extents(window)[2:], (227, 120))
            self.assertTrue(harness.is_sentence(app.sentence(), 3), app.sentence())
            self.assertEqual(app.text_of(app.entry()), "")
            self.assertIsNone(app.proc.poll(), "the program is still running")
        finally:
            app.close()


if __name__ == "__main__":
    harness.run_tests(globals())

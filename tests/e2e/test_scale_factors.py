"""The window whole at every Qt scale factor, through QT_SCALE_FACTOR and through
QT_SCREEN_SCALE_FACTORS, read from the screen: the accessibility tree's places stay right while
the screen is wrong, so each check looks at pixels. After a completed row the window must show
the status text; the entry box's frame must be drawn whole inside the page; every control's
rectangle must lie inside the window."""

import os
import sys
import unittest

sys.path.insert(0, os.path.dirname(__file__))
import harness  # noqa: E402

FACTORS = ["0.5", "0.75", "0.8", "0.9", "1", "1.25", "1.5", "2", "3"]

display = None


def setUpModule():
    global display
    display = harness.Display(dpi=96, size=(1600, 1000))


def tearDownModule():
    display.close()


def ink_rows(pixels, threshold=30):
    """The rows of `pixels` holding ink, as a set."""
    return {y for _, y, _ in pixels.ink(threshold)}


class ScaleFactors(unittest.TestCase):
    def check(self, variable, factor):
        app = harness.Korvella(env={variable: factor, "LC_ALL": "C.UTF-8"})
        try:
            wx, wy, ww, wh = app.window_geometry()
            window = (wx, wy, ww, wh)
            status = app.complete_sentence()
            self.assertEqual(status, "You time is:...")
            inside = lambda r: (r[0] >= wx and r[1] >= wy and r[0] + r[2] <= wx + ww
                                and r[1] + r[3] <= wy + wh)
            page = app.device_rect(app.entry().parent)
            for node in (app.entry(), app.sentence_label(), app.status_label(),
                         app.page_list()):
                rect = app.device_rect(node)
                self.assertTrue(inside(rect), "%s %r outside the window %r"
                                % (node.getRoleName(), rect, window))
            # The entry box's frame: its bottom edge drawn, above the page's own bottom.
            ex, ey, ew, eh = app.device_rect(app.entry())
            self.assertLessEqual(ey + eh, page[1] + page[3] + 1, "the entry box below its page")
            box = harness.stable_crop((ex, ey, ew, eh), what="the entry box")
            rows = ink_rows(box)
            self.assertTrue(rows and max(rows) >= eh - 3,
                            "the entry box's bottom edge is not drawn (ink rows %s of %d)"
                            % (sorted(rows)[-3:], eh))
            # The status text drawn: ink in the status line, ending inside the window.
            sx, sy, sw, sh = app.device_rect(app.status_label())
            line = harness.stable_crop((sx, sy, min(sw, wx + ww - sx), sh),
                                       what="the status line")
            columns = harness.ink_columns(line)
            self.assertIsNotNone(columns, "no status text on the screen")
            # "You time is:..." is a dozen glyphs wide: far more than a cut sliver.
            self.assertGreater(columns[1] - columns[0], 40 * min(float(factor), 1.0) - 2,
                               "the status text is cut")
        finally:
            self.assertEqual(app.close(), 0)

    def test_qt_scale_factor(self):
        for factor in FACTORS:
            with self.subTest(QT_SCALE_FACTOR=factor):
                self.check("QT_SCALE_FACTOR", factor)

    def test_qt_screen_scale_factors(self):
        for factor in ("0.5", "0.9", "1.5"):
            with self.subTest(QT_SCREEN_SCALE_FACTORS=factor):
                self.check("QT_SCREEN_SCALE_FACTORS", factor)


if __name__ == "__main__":
    harness.run_tests(globals())

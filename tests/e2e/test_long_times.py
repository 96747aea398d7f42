"""The timing message whole in locales whose long time is wide: the window opens just wide
enough for the locale's two stamps where the designed width is too narrow, and at its designed
size wherever they fit."""

import os
import sys
import unittest

sys.path.insert(0, os.path.dirname(__file__))
import harness  # noqa: E402

# Client area at 96 dpi, as designed.
DESIGNED = (227, 120)
PAGES = (0, 0, 225, 97)
# (locale, the width the window opens with: "designed", "wider" where the designed width is
# too narrow for the locale's stamps, or "any" where the status line's own room decides)
LOCALES = [
    ("ar_EG.UTF-8", "wider"),
    ("ja_JP.UTF-8", "any"),
    ("en_US.UTF-8", "designed"),
    ("ru_RU.UTF-8", "designed"),
    ("C", "designed"),
]

display = None


def setUpModule():
    global display
    for name in list(os.environ):
        if name.startswith("LC_") or name in ("LANG", "LANGUAGE"):
            del os.environ[name]
    display = harness.Display(dpi=96)


def tearDownModule():
    display.close()


class LongTimes(unittest.TestCase):
    def check(self, locale, wider):
        app = harness.Korvella(env={"LANG": locale})
        try:
            opened = app.window_geometry()
            window = app.extents(app.window_node())
            pages = app.extents(app.page_list().parent)
            bar = app.find_role("status bar")
            previous = None
            for _ in range(3):
                status = app.complete_sentence()
                label = [c for c in bar if c.getRoleName() == "label"][0]
                rect = app.device_rect(label)
                shot = harness.stable_crop(rect, previous, "the new status")
                previous = shot.data
            _, right = harness.ink_columns(shot)
            margin = shot.width - 1 - right
            sys.stderr.write("%s: window %dx%d, status %r ends %d px before its box's right "
                             "edge (box %d px)\n" % (locale, opened[2], opened[3], status, margin,
                                                      shot.width))
            if wider != "designed":
                app.save_screenshot(display, "status-%s.png" % locale.split(".")[0])
            self.assertGreaterEqual(margin, 2, "%s: the timing message is whole" % locale)
            # The status line spans the window; the page control keeps its place and size.
            bx, _, bw, _ = app.extents(bar)
            self.assertEqual((bx - window[0], bw), (0, window[2]))
            self.assertEqual((pages[0] - window[0], pages[1] - window[1], pages[2], pages[3]),
                             PAGES)
            self.assertEqual(app.window_geometry(), opened,
                             "the window keeps the size it opened with")
        finally:
            self.assertEqual(app.close(), 0)
        if wider == "designed":
            self.assertEqual(opened[2:], DESIGNED, "%s: the designed size" % locale)
        else:
            self.assertGreaterEqual(opened[2], DESIGNED[0] + (wider == "wider"),
                                    "%s: opened wider than designed" % locale)
            self.assertEqual(opened[3], DESIGNED[1], "%s: as high as designed" % locale)


for _locale, _wider in LOCALES:
    setattr(LongTimes, "test_%s" % _locale.split(".")[0],
            lambda self, loc=_locale, w=_wider: self.check(loc, w))

if __name__ == "__main__":
    harness.run_tests(globals())

"""Pictures and frames at other densities, on both of Qt's scaling paths (its own device pixel
ratio, and QT_ENABLE_HIGHDPI_SCALING=0 with the program scaling its layout): the about picture
is the drawing made for that density, pixel for pixel, and the settings frame's corners meet."""

import os
import subprocess
import sys
import unittest

sys.path.insert(0, os.path.dirname(__file__))
sys.path.insert(0, os.path.join(os.path.dirname(__file__), "..", "..", "packaging", "art"))
import harness  # noqa: E402
import make_art  # noqa: E402

DENSITIES = (96, 120, 144, 192)
# Qt's device pixel ratio, or the program's own scaling with Qt's off.
PATHS = {"Qt scaling": {}, "own scaling": {"QT_ENABLE_HIGHDPI_SCALING": "0"}}
DESIGNED = 62
CAPTIONS = ("Восстановить", "Применить")


def reference_width_ratio():
    """How much wider the first button caption is than the second, both in the same face at
    its own width: drawn large by ImageMagick, where hinting moves nothing much."""
    widths = []
    for caption in CAPTIONS:
        out = subprocess.run(["convert", "-density", "72", "-font", "Liberation-Sans",
                              "-pointsize", "200", "label:" + caption, "-trim", "-format", "%w",
                              "info:"], check=True, capture_output=True, text=True).stdout
        widths.append(int(out))
    return widths[0] / widths[1]


def picture_size(dpi, path):
    """The about picture's side in device pixels: the designed 62 carried by the scaling in
    effect (the form's text-height rule, or Qt's ratio of the density to 96), halves up."""
    if path == "own scaling":
        text_height = (13 * dpi + 48) // 96
        return (DESIGNED * text_height + 6) // 13
    return (DESIGNED * dpi + 48) // 96


def mean_difference(shot, left, top, reference):
    size = len(reference)
    total = 0
    for y in range(size):
        for x in range(size):
            got = shot.rgb(left + x, top + y)
            total += sum(abs(a - b) for a, b in zip(got, reference[y][x]))
    return total / (3.0 * size * size)


class Density:
    dpi = None

    @classmethod
    def setUpClass(cls):
        cls.display = harness.Display(dpi=cls.dpi)

    @classmethod
    def tearDownClass(cls):
        cls.display.close()

    def about_picture(self, path):
        app = harness.Korvella(env=dict(PATHS[path], LC_ALL="C.UTF-8"))
        try:
            image = app.show_page("О программе", lambda: app.find_role("image").getState()
                                  .contains(app.pyatspi.STATE_SHOWING) and app.find_role("image"))
            x, y, _, _ = app.device_rect(image)
            size = picture_size(self.dpi, path)
            # A little of the page around it, for where the tree's rounding puts it.
            shot = harness.stable_crop((x - 3, y - 3, size + 8, size + 8), what="the picture")
            if self.dpi in (120, 144) and path == "own scaling":
                app.save_screenshot(self.display, "about-%ddpi-own-scaling.png" % self.dpi)
        finally:
            self.assertEqual(app.close(), 0)
        reference = make_art.draw(size, with_sky=True).pixels
        best = min((mean_difference(shot, 3 + dx, 3 + dy, reference), dx, dy)
                   for dx in range(-2, 3) for dy in range(-2, 3))
        sys.stderr.write("%d dpi, %s: the %d px drawing is %.2f levels off at best (offset %d, "
                         "%d)\n" % (self.dpi, path, size, best[0], best[1], best[2]))
        self.assertLess(best[0], 1.0, "%d dpi, %s: the picture is the %d px drawing"
                        % (self.dpi, path, size))

    def test_about_picture_qt_scaling(self):
        self.about_picture("Qt scaling")

    def test_about_picture_own_scaling(self):
        self.about_picture("own scaling")

    def test_button_captions_share_one_face(self):
        """Neither caption is condensed beside the other: their widths keep the face's own
        proportion."""
        reference = reference_width_ratio()
        for path in PATHS:
            with self.subTest(path=path):
                app = harness.Korvella(env=dict(PATHS[path], LC_ALL="C.UTF-8"))
                try:
                    app.click(app.tab("Настройка"))
                    harness.wait_for(
                        lambda: app.count_box().getState().contains(app.pyatspi.STATE_SHOWING),
                        10, "the settings page")
                    widths = []
                    for caption in CAPTIONS:
                        button = harness.stable_crop(
                            app.device_rect(app.find_role("push button", caption)),
                            what="the button")
                        text = [x for x, _, c in button.ink() if max(c) < 110]
                        widths.append(max(text) - min(text) + 1)
                finally:
                    self.assertEqual(app.close(), 0)
                ratio = widths[0] / widths[1] / reference
                sys.stderr.write("%d dpi, %s: captions %r px wide, %.3f of the face's own "
                                 "proportion\n" % (self.dpi, path, widths, ratio))
                self.assertAlmostEqual(ratio, 1.0, delta=0.04,
                                       msg="%d dpi, %s: one caption condensed beside the other"
                                       % (self.dpi, path))

    def test_frame_corner(self):
        """The settings frame's top line ends where its right line stands, not beyond it."""
        for path in PATHS:
            with self.subTest(path=path):
                app = harness.Korvella(env=dict(PATHS[path], LC_ALL="C.UTF-8"))
                try:
                    app.click(app.tab("Настройка"))
                    box = harness.wait_for(
                        lambda: app.count_box().getState().contains(app.pyatspi.STATE_SHOWING)
                        and app.count_box(), 10, "the settings page")
                    pixels = harness.stable_crop(app.device_rect(box.parent), what="the frame")
                finally:
                    self.assertEqual(app.close(), 0)
                bg = pixels.background()

                def dark(x, y):
                    return sum(bg) - sum(pixels.rgb(x, y)) > 90
                rows = [y for y in range(pixels.height)
                        if sum(dark(x, y) for x in range(pixels.width)) >= 0.5 * pixels.width]
                cols = [x for x in range(pixels.width)
                        if sum(dark(x, y) for y in range(pixels.height)) >= 0.6 * pixels.height]
                self.assertTrue(rows and cols, "the frame's lines are found")
                top, right = min(rows), max(cols)
                end = max(x for x in range(pixels.width) if dark(x, top))
                sys.stderr.write("%d dpi, %s: the top line ends at %d, the right line at %d\n"
                                 % (self.dpi, path, end, right))
                self.assertLessEqual(end, right, "%d dpi, %s: the top line overshoots the right "
                                     "line" % (self.dpi, path))


DENSITY = int(os.environ.get("KORVELLA_PICTURES_DPI", "0"))
if DENSITY:
    class AtDensity(Density, unittest.TestCase):
        dpi = DENSITY

if __name__ == "__main__":
    if DENSITY:
        harness.run_tests(globals())
    else:
        harness.run_each_density(__file__, DENSITIES, "KORVELLA_PICTURES_DPI")

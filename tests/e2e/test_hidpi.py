"""End to end at 144 dpi: every control's place and size scale by 1.5 and no text is cut off."""

import os
import subprocess
import sys
import unittest

sys.path.insert(0, os.path.dirname(__file__))
import harness  # noqa: E402

SCALE = 1.5
display = None

# Designed rectangles, relative to the page (or group box) that holds them.
PRACTICE = {"frame": (0, 8, 217, 25), "sentence": (3, 14, None, 13),
            "instruction": (0, 32, 210, 13), "entry": (0, 48, 217, 21)}
SETTINGS = {"caption": (8, 16, 206, 13), "count": (8, 32, 57, 22),
            "apply": (72, 32, 65, 25), "restore": (140, 32, 73, 25)}


def setUpModule():
    global display
    display = harness.Display(dpi=144)


def tearDownModule():
    display.close()


class HighDensity(unittest.TestCase):
    @classmethod
    def setUpClass(cls):
        cls.app = harness.Korvella(env={"LC_ALL": "C.UTF-8"})
        cls.scale = cls.app.device_scale()
        cls.shot = os.path.join(display.tmp, "hidpi.png")

    @classmethod
    def tearDownClass(cls):
        cls.app.close()

    def device(self, node, origin):
        x, y, w, h = self.app.extents(node)
        return ((x - origin[0]) * self.scale, (y - origin[1]) * self.scale,
                w * self.scale, h * self.scale)

    def assertScaled(self, actual, designed, what, grows=False):
        for axis, (a, d) in enumerate(zip(actual, designed)):
            if d is None:
                continue
            if grows and axis == 2:
                self.assertGreaterEqual(a, d * SCALE - 1, what)
            else:
                self.assertAlmostEqual(a, d * SCALE, delta=1.0, msg="%s axis %d" % (what, axis))

    def ink_at_right_edge(self, node):
        """Darkest intensity (0..1) in the last device column inside the node."""
        x, y, w, h = [v * self.scale for v in self.app.extents(node)]
        column = "1x%d+%d+%d" % (int(h), int(x + w) - 1, int(y))
        out = subprocess.run(["convert", self.shot, "-crop", column, "+repage", "-colorspace",
                              "Gray", "-format", "%[fx:minima]", "info:"], check=True,
                             capture_output=True, text=True).stdout
        return float(out)

    def assertTextNotCut(self, node, parent):
        px, py, pw, ph = self.app.extents(parent)
        x, y, w, h = self.app.extents(node)
        self.assertLessEqual(x + w, px + pw, "%s fits in its parent" % node.name)
        self.assertLessEqual(y + h, py + ph, "%s fits in its parent" % node.name)
        self.assertGreater(self.ink_at_right_edge(node), 0.35,
                           "%s: dark ink in its last column, so its text is clipped" % node.name)

    def test_window_scales(self):
        out = harness.xdotool("getwindowgeometry", self.app.window_id)
        width, height = [int(v) for v in out.split("Geometry: ")[1].split()[0].split("x")]
        self.assertAlmostEqual(width, 227 * SCALE, delta=1.0)
        self.assertAlmostEqual(height, 120 * SCALE, delta=1.0)
        # A window manager may shrink it no further.
        self.assertEqual(self.app.minimum_size(), (width, height))
        self.assertAlmostEqual(self.scale, SCALE, delta=0.01)
        window = self.app.extents(self.app.window_node())
        bar = self.device(self.app.find_role("status bar"), window)
        self.assertScaled(bar, (0, 101, 227, 19), "status bar")
        pages = self.device(self.app.page_list().parent, window)
        self.assertScaled(pages, (0, 0, 225, 97), "page control")

    def test_practice_page(self):
        showing = self.app.pyatspi.STATE_SHOWING
        self.app.show_page("Korvella", lambda: self.app.entry().getState().contains(showing))
        entry = self.app.entry()
        page = entry.parent
        origin = self.app.extents(page)
        labels = [c for c in page if c.getRoleName() == "label"]
        bevel = next(c for c in page if c.getRoleName() == "filler")  # read by no one
        nodes = {"frame": bevel, "sentence": labels[0],
                 "instruction": labels[1], "entry": entry}
        for what, node in nodes.items():
            self.assertScaled(self.device(node, origin), PRACTICE[what], what,
                              grows=node.getRoleName() == "label")
        display.screenshot(self.shot)
        for label in labels:
            self.assertTextNotCut(label, page)

    def test_settings_page(self):
        box = self.app.show_settings()
        group = box.parent
        origin = self.app.extents(group)
        nodes = {"caption": [c for c in group if c.getRoleName() == "label"][0], "count": box,
                 "apply": self.app.find_role("push button", "Применить"),
                 "restore": self.app.find_role("push button", "Восстановить")}
        for what, node in nodes.items():
            self.assertScaled(self.device(node, origin), SETTINGS[what], what,
                              grows=node.getRoleName() == "label")
        display.screenshot(self.shot)
        self.assertTextNotCut(nodes["caption"], group)
        self.app.save_screenshot(display, "settings-144dpi.png")
        self.app.click(self.app.tab("Korvella"))

    def test_about_page(self):
        labels = self.app.show_page(
            "О программе", lambda: [n for n in self.app.showing_page_labels()
                                    if n.name == "Korvella"] and self.app.showing_page_labels())
        page = labels[0].parent
        origin = self.app.extents(page)
        for label, top in zip(labels, (0, 16, 32, 48)):
            self.assertScaled(self.device(label, origin), (72, top, None, 13), label.name)
        display.screenshot(self.shot)
        for label in labels:
            self.assertTextNotCut(label, page)
        self.app.save_screenshot(display, "about-144dpi.png")
        self.app.click(self.app.tab("Korvella"))


if __name__ == "__main__":
    harness.run_tests(globals())

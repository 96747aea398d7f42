"""What a person sees, from Chromium's own screenshots at device scale factors 1, 1.25, 1.5
and 2: the sentence in blue, every text whole and clear of its frame, nothing overlapping; the
sentence readable in dark mode; the system's colours under forced colours; the entry box's
focus ring while it has the focus."""

import itertools
import os
import re
import sys
import unittest

sys.path.insert(0, os.path.dirname(__file__))
import cdp  # noqa: E402

SCALES = (1, 1.25, 1.5, 2)
TABS = ["TabSheet1-tab", "TabSheet2-tab", "TabSheet3-tab"]
# Per page: the controls that show text, and the boxes that must not overlap each other.
PAGES = {
    1: {"texts": ["Label1", "Label7", "Edit1"], "apart": ["Bevel1", "Label7", "Edit1"]},
    2: {"texts": ["GroupBox2", "Label4", "SpinEdit2", "Button2", "Button1"],
        "apart": ["Label4", "SpinEdit2", "Button2", "Button1"]},
    3: {"texts": ["Label2", "Label3", "Label5", "Label6"],
        "apart": ["Image2", "Label2", "Label3", "Label5", "Label6"]},
}

browser = None


def setUpModule():
    global browser
    cdp.check_setup()
    browser = cdp.Browser()


def tearDownModule():
    browser.close()


def is_blue(c):
    return c[2] >= 200 and c[0] <= 60 and c[1] <= 60


class Screen(unittest.TestCase):
    def setUp(self):
        self.tab = browser.page

    def tearDown(self):
        self.tab.call("Emulation.setEmulatedMedia", {"features": []})
        self.tab.set_scale(1)

    def start(self, scale=1, media=()):
        self.tab.set_scale(scale)
        self.tab.call("Emulation.setEmulatedMedia",
                      {"features": [{"name": n, "value": v} for n, v in media]})
        self.tab.navigate(cdp.file_url(cdp.WEB_FILE))
        self.scale = scale

    def show_page(self, n):
        self.tab.click(TABS[n - 1])
        cdp.wait_for(lambda: self.tab.visible("TabSheet%d" % n), 5, "page %d shown" % n)

    def check_layout(self, page, what):
        """Every text of the page whole inside its control and clear of its frame, the tabs and
        the status line included, and no two controls on top of each other."""
        ids = PAGES[page]["texts"] + TABS + ["StatusBar1"]
        boxes = {g["id"]: g for g in cdp.geometry(self.tab, ids + PAGES[page]["apart"]
                                                  + ["Bevel1", "Form1", "GroupBox2"])}
        for name in ids:
            g = boxes[name]
            self.assertTrue(g["shown"], "%s: %s is shown" % (what, name))
            # A text in a frame or a box that cuts it off stays inside; a frameless label's
            # text may run past its box as long as it is whole, inside the window and clear
            # of every other control (checked below).
            boxed = g["framed"] or g["clips"]
            if boxed:
                self.assertFalse(g["overflows"], "%s: %s's text fits its box" % (what, name))
            if g["text"] is not None and g["chars"].strip():
                # A group box's caption sits on its frame's top line.
                within = g["box"] if g["tag"] == "FIELDSET" else g["inner"]
                if not boxed:
                    within = boxes["Form1"]["inner"]
                self.assertTrue(cdp.inside(g["text"], within),
                                "%s: %s's text %s is whole inside %s" % (what, name, g["text"],
                                                                        within))
                self.assertTrue(cdp.inside(g["text"], g["clip"]),
                                "%s: %s's text is not cut off" % (what, name))
            self.assertTrue(cdp.inside(g["box"], boxes["Form1"]["box"]),
                            "%s: %s lies inside the window" % (what, name))
        if page == 1 and boxes["Label1"]["text"]:
            # The sentence inside the raised frame's lines, a pixel clear of them.
            inner = boxes["Bevel1"]["inner"]
            self.assertTrue(cdp.inside(boxes["Label1"]["text"],
                                       [inner[0] + 1, inner[1] + 1, inner[2] - 1, inner[3] - 1],
                                       slack=0), "%s: the sentence clear of its frame" % what)
        if page == 2:
            # The group's controls, and the label's text, inside the group box's frame.
            for name in PAGES[2]["apart"]:
                self.assertTrue(cdp.inside(boxes[name]["box"], boxes["GroupBox2"]["inner"]),
                                "%s: %s inside the group box" % (what, name))
            self.assertTrue(cdp.inside(boxes["Label4"]["text"], boxes["GroupBox2"]["inner"]),
                            "%s: Label4's text %s clear of the group box's frame %s"
                            % (what, boxes["Label4"]["text"], boxes["GroupBox2"]["inner"]))
        # A label is its text; any other control its whole box.
        apart = [(n, (n.startswith("Label") and boxes[n]["text"]) or boxes[n]["box"])
                 for n in PAGES[page]["apart"]]
        # The chosen tab is drawn over its neighbours' edges, as tabs are: their captions
        # must stay apart.
        apart += [(n, boxes[n]["text"] or boxes[n]["box"]) for n in TABS]
        apart.append(("StatusBar1", boxes["StatusBar1"]["box"]))
        # The design lays the instruction's line one pixel over the frame's bottom edge.
        form_scale = (boxes["Form1"]["box"][2] - boxes["Form1"]["box"][0]) / 227.0
        for (a, ra), (b, rb) in itertools.combinations(apart, 2):
            slack = 1.0 * form_scale + 0.5 if {a, b} == {"Bevel1", "Label7"} else 0.5
            self.assertFalse(cdp.overlap(ra, rb, slack), "%s: %s %s overlaps %s %s"
                             % (what, a, ra, b, rb))
        return boxes

    def ink_in(self, shot, css_box):
        crop = cdp.device_crop(shot, css_box, self.scale)
        bg = cdp.background(crop)
        return [c for c in crop.getdata() if max(abs(c[i] - bg[i]) for i in range(3)) > 60]

    def test_each_density(self):
        for scale in SCALES:
            with self.subTest(scale=scale):
                self.start(scale)
                self.assertAlmostEqual(self.tab.js("devicePixelRatio"), scale)
                for page in (1, 2, 3):
                    if page > 1:
                        self.show_page(page)
                    what = "scale %g, page %d" % (scale, page)
                    shot = self.tab.screenshot()
                    cdp.save_screenshot(shot, "web-page%d-x%g.png" % (page, scale))
                    self.assertEqual(shot.width, int(800 * scale + 0.5),
                                     "the screenshot is in device pixels")
                    boxes = self.check_layout(page, what)
                    for name in PAGES[page]["texts"] + ["TabSheet%d-tab" % page]:
                        g = boxes[name]
                        where = g["text"] or g["inner"]
                        if g["chars"].strip():
                            self.assertTrue(self.ink_in(shot, where),
                                            "%s: %s's text is drawn" % (what, name))
                    if page == 1:
                        colour = cdp.text_colour(cdp.device_crop(shot, boxes["Label1"]["text"],
                                                                 scale))
                        self.assertTrue(colour and is_blue(colour),
                                        "%s: the sentence's ink is blue, not %s" % (what, colour))

    def test_entry_focus_ring(self):
        """The entry box shows its focus ring, the system's highlight just inside its frame, while
        it has the focus, and none once the focus has moved on."""
        for scale in (1, 1.5):
            with self.subTest(scale=scale):
                self.start(scale)
                colours = self.tab.js("""(() => {
                    const probe = document.createElement('div');
                    document.body.appendChild(probe);
                    const out = [];
                    for (const c of ['Highlight', 'Field']) {
                        probe.style.color = c;
                        out.push(getComputedStyle(probe).color);
                    }
                    probe.remove();
                    return out;
                })()""")
                parts = [[float(v) for v in re.findall(r"[0-9.]+", c)] for c in colours]
                alpha = parts[0][3] if len(parts[0]) > 3 else 1.0
                ring = tuple(round(alpha * h + (1 - alpha) * f)
                             for h, f in zip(parts[0][:3], parts[1][:3]))
                self.tab.keypad("5")
                left, top, width, height = self.tab.rect("Edit1")
                # The entry's right end, clear of the digit typed at its left.
                edge = (left + width - 3, top + 4, left + width, top + height - 4)

                def nearest(shot):
                    pixels = cdp.device_crop(shot, edge, scale).getdata()
                    return min(max(abs(p[i] - ring[i]) for i in range(3)) for p in pixels)

                self.assertEqual(self.tab.focused(), "Edit1")
                self.assertLessEqual(nearest(self.tab.screenshot()), 3,
                                     "scale %g: the focused entry's ring %s" % (scale, ring))
                self.tab.tab()
                cdp.wait_for(lambda: self.tab.focused() != "Edit1", 5, "the focus moved on")
                self.assertGreater(nearest(self.tab.screenshot()), 40,
                                   "scale %g: no ring once the focus has left" % scale)

    def test_dark_mode_sentence_readable(self):
        self.start(1.25, [("prefers-color-scheme", "dark")])
        self.assertTrue(self.tab.js("matchMedia('(prefers-color-scheme: dark)').matches"))
        boxes = self.check_layout(1, "dark")
        shot = self.tab.screenshot()
        cdp.save_screenshot(shot, "web-dark.png")
        inner = boxes["Bevel1"]["inner"]
        frame = cdp.device_crop(shot, inner, self.scale)
        bg = cdp.background(frame)
        ink = cdp.text_colour(cdp.device_crop(shot, boxes["Label1"]["text"], self.scale), bg)
        self.assertIsNotNone(ink, "the sentence is drawn")
        ratio = cdp.contrast(ink, bg)
        sys.stderr.write("dark mode: sentence %s on %s, contrast %.2f:1\n" % (ink, bg, ratio))
        self.assertGreaterEqual(ratio, 4.5, "the sentence %s on %s" % (ink, bg))

    def test_forced_colours(self):
        self.start(1.5, [("forced-colors", "active")])
        self.assertTrue(self.tab.js("matchMedia('(forced-colors: active)').matches"))
        system = self.tab.js("""(() => {
            const probe = document.createElement('div');
            document.body.appendChild(probe);
            const out = {};
            for (const c of ['CanvasText', 'ButtonText', 'FieldText', 'Canvas', 'ButtonFace',
                             'Field', 'GrayText']) {
                probe.style.color = c;
                out[c] = getComputedStyle(probe).color;
            }
            probe.remove();
            return out;
        })()""")
        system = {k: cdp.css_rgb(v) for k, v in system.items()}
        texts = {system[k] for k in ("CanvasText", "ButtonText", "FieldText")}
        grounds = {system[k] for k in ("Canvas", "ButtonFace", "Field")}
        for page in (1, 2, 3):
            if page > 1:
                self.show_page(page)
            boxes = self.check_layout(page, "forced colours, page %d" % page)
            shot = self.tab.screenshot()
            cdp.save_screenshot(shot, "web-forced-page%d.png" % page)
            window_bg = cdp.background(cdp.device_crop(shot, boxes["Form1"]["box"], self.scale))
            self.assertIn(window_bg, grounds, "the window's ground is a system colour")
            for name in PAGES[page]["texts"]:
                g = boxes[name]
                if g["text"] is None or not g["chars"].strip():
                    continue
                crop = cdp.device_crop(shot, g["text"], self.scale)
                colour = cdp.text_colour(crop)
                self.assertIn(colour, texts, "page %d: %s drawn in a system colour, not %s"
                              % (page, name, colour))


if __name__ == "__main__":
    cdp.run_tests(globals())

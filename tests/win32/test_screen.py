"""What the Windows .exe shows under wine, read from screenshots at 96, 120 and 144 dpi: the
sentence's ink is blue, every text is whole (no control's text clipped or touching its edge,
no two controls overlapping, everything inside the window), and the status line's text with
both stamps of a 12-hour locale ends inside its box, clear of the size grip; the about page's
picture is, pixel for pixel, the drawing made for the density. The pages' screenshots at 96 and
144 dpi are kept."""

import os
import sys
import unittest

sys.path.insert(0, os.path.dirname(__file__))
import winharness as h  # noqa: E402

try:
    from PIL import Image as PilImage
except ImportError:
    sys.stderr.write("wine e2e set-up: python3-pil is missing; scripts/deps.sh test installs it\n")
    sys.exit(1)

PAGE_NAMES = ["practice", "settings", "about"]
IMAGES = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..", "src", "window",
                      "images")
# The about picture's drawing for each density's text height (13 * dpi / 96): 62 design pixels
# scaled by the text height's ratio to 13.
ABOUT_DRAWINGS = {96: "about.png", 120: "about-76.png", 144: "about-95.png"}
session = None


def setUpModule():
    global session
    session = h.Session(dpi=96)


def tearDownModule():
    session.close()


def blue(rgb):
    r, g, b = rgb
    return b >= 150 and r <= 100 and g <= 100


def background_of(image, rect):
    """The commonest colour in `rect`: what the control's ink is drawn on."""
    counts = {}
    for y in range(rect[1], rect[3]):
        for x in range(rect[0], rect[2]):
            p = image.pixel(x, y)
            counts[p] = counts.get(p, 0) + 1
    return max(counts, key=counts.get)


def differs_from(background):
    return lambda rgb: sum(abs(a - b) for a, b in zip(rgb, background)) > 120


def intersect(a, b):
    return a[0] < b[2] and b[0] < a[2] and a[1] < b[3] and b[1] < a[3]


def inside(inner, outer):
    return (inner[0] >= outer[0] and inner[1] >= outer[1] and inner[2] <= outer[2]
            and inner[3] <= outer[3])


class Screen(unittest.TestCase):
    def check_texts_whole(self, app, image, dump, page):
        """Each visible label's and button's text is drawn, and none of it in the control's
        outermost column or row: text that does not fit is cut off at that edge."""
        page_window = app.pages(dump)[page]
        controls = app.labels(dump, page) + [
            c for c in app.of_class(dump, "Button") if app.page_of(dump, c) == page_window["hwnd"]
            and (c["style"] & 0x0F) != 0x07]  # group boxes draw their caption on the frame
        for c in controls:
            if not c["visible"] or not c["text"]:
                continue
            with self.subTest(control=c["text"], dpi=session.dpi):
                inset = 3 if c["class"] == "Button" else 0  # a button's own 3D edge
                l, t, r, b = c["rect"]
                rect = (l + inset, t + inset, r - inset, b - inset)
                # The text's own ink: black window text, or the sentence's blue. A bevel's grey
                # and white lines may run through a label's top row as designed.
                ink = image.ink(rect, lambda p: h.dark(p) or blue(p))
                self.assertGreater(len(ink), 10, "the text is drawn")
                right = max(x for x, _ in ink)
                bottom = max(y for _, y in ink)
                self.assertLess(right, rect[2] - 1, "the text reaches the right edge")
                self.assertLess(bottom, rect[3] - (0 if c["class"] == "Static" else 1),
                                "the text reaches the bottom edge")
                self.assertGreater(min(x for x, _ in ink), rect[0] - 1)

    def check_layout(self, app, dump, page):
        """Every control on show lies inside the window's client area, and no two controls of
        one parent overlap, other than a group box and what it frames."""
        client = dump["client"]
        shown = [c for c in dump["children"] if c["visible"]]
        for c in shown:
            with self.subTest(control=c["class"] + " " + c["text"][:20], dpi=session.dpi):
                self.assertTrue(inside(c["rect"], client), "%s outside %s" % (c["rect"], client))
        groups = {c["hwnd"] for c in shown if c["class"] == "Button" and c["style"] & 0x0F == 7}
        leaves = [c for c in shown if not app._children(dump, c["hwnd"])
                  and c["hwnd"] not in groups]
        for i, a in enumerate(leaves):
            for b in leaves[i + 1:]:
                if a["parent"] == b["parent"]:
                    with self.subTest(a=a["text"][:20], b=b["text"][:20], dpi=session.dpi):
                        self.assertFalse(intersect(a["rect"], b["rect"]),
                                         "%s %s overlaps %s %s" % (a["class"], a["rect"],
                                                                    b["class"], b["rect"]))

    def check_picture(self, app, image, dump):
        """The picture on screen is its drawing for this density, composed on the face colour
        at the control's top left corner, unscaled."""
        picture = [c for c in dump["children"] if c["visible"]
                   and c["acc_name"] == "Korvella — цифровая клавиатура"]
        self.assertEqual(len(picture), 1)
        left, top, right, bottom = picture[0]["rect"]
        drawing = PilImage.open(os.path.join(IMAGES, ABOUT_DRAWINGS[session.dpi])).convert("RGBA")
        width, height = drawing.size
        self.assertLessEqual(width, right - left, "the control holds the drawing")
        # The control is a little larger than its picture: its last column is the face.
        face = image.pixel(right - 1, top)
        wrong = 0
        for y in range(height):
            for x in range(width):
                r, g, b, a = drawing.getpixel((x, y))
                want = [(c * a + f * (255 - a) + 127) // 255 for c, f in zip((r, g, b), face)]
                got = image.pixel(left + x, top + y)
                if max(abs(p - q) for p, q in zip(got, want)) > 3:
                    wrong += 1
        self.assertLess(wrong, width * height // 100,
                        "%d of %d pixels differ from %s" % (wrong, width * height,
                                                            ABOUT_DRAWINGS[session.dpi]))

    def check_at(self, dpi):
        session.set_dpi(dpi)
        app = session.start()
        try:
            app.activate()
            h.wait_for(lambda: app.focused() and app.focused()["hwnd"] == app.entry()["hwnd"],
                       10, "the entry box focused")
            # The status line with both stamps: three completions.
            statuses = [app.complete_sentence() for _ in range(3)]
            self.assertRegex(statuses[2], r"You time is:.+ [AP]M\.\.\..+ [AP]M$")
            for page in range(3):
                app.show_page(page)
                app.session.xdotool("mousemove", "0", "0")  # no hover highlight in the shot
                dump = app.dump()
                image = session.screenshot()
                if dpi in (96, 144):
                    h.save_page_screenshots(app, image, PAGE_NAMES[page], dpi)
                self.check_layout(app, dump, page)
                self.check_texts_whole(app, image, dump, page)
                if page == 2:
                    self.check_picture(app, image, dump)
                if page == 0:
                    label = app.sentence_label(dump)
                    ink = image.ink(label["rect"], differs_from(background_of(image, label["rect"])))
                    self.assertGreater(len(ink), 20, "the sentence is drawn")
                    blue_ink = [p for p in ink if blue(image.pixel(*p))]
                    self.assertGreater(len(blue_ink), 0.6 * len(ink), "the sentence's ink is blue")
                bar = app.status_bar(dump)
                self.assertEqual(bar["status"], statuses[2])
                l, t, r, b = bar["rect"]
                ink = image.ink((l, t + 2, r, b), h.dark)
                self.assertGreater(len(ink), 30, "the status text is drawn")
                # The size grip is about as wide as the bar is high.
                grip = b - t
                self.assertLess(max(x for x, _ in ink), r - grip,
                                "the status text runs into the size grip or is cut")
        finally:
            self.assertEqual(app.close(), 0)

    def test_96_dpi(self):
        self.check_at(96)

    def test_120_dpi(self):
        self.check_at(120)

    def test_144_dpi(self):
        self.check_at(144)

    def test_density_scales_the_window(self):
        sizes = {}
        for dpi in (96, 144):
            session.set_dpi(dpi)
            app = session.start()
            try:
                r = app.dump()["window"]["rect"]
                sizes[dpi] = (r[2] - r[0], r[3] - r[1])
            finally:
                self.assertEqual(app.close(), 0)
        self.assertGreaterEqual(sizes[96][0], 235)
        self.assertEqual(sizes[96][1], 148, "the designed outer height at 96 dpi")
        for i in (0, 1):
            self.assertAlmostEqual(sizes[144][i] / sizes[96][i], 1.5, delta=0.2)


if __name__ == "__main__":
    h.run_tests(globals())

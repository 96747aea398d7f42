"""What the Windows .exe shows under wine, read from screenshots at 96, 120 and 144 dpi: the
sentence's ink is blue, every text is whole (no control's text clipped or touching its edge,
no two controls overlapping, everything inside the window), and the status line's text with
both stamps of a 12-hour locale ends inside its box, clear of the size grip; the about page's
picture is, pixel for pixel, the drawing made for the density. Long rows keep the next number
in view inside the raised frame. The window manager is given the program's own icon for the
title bar. The pages' screenshots at 96 and 144 dpi are kept."""

import os
import sys
import unittest

sys.path.insert(0, os.path.dirname(__file__))
sys.path.insert(0, os.path.join(os.path.dirname(__file__), "..", "support"))
import ink  # noqa: E402
import winharness as h  # noqa: E402
from Xlib import display as xdisplay  # noqa: E402

try:
    from PIL import Image as PilImage
except ImportError:
    sys.stderr.write("wine e2e set-up: python3-pil is missing; scripts/deps.sh test installs it\n")
    sys.exit(1)

PAGE_NAMES = ["practice", "settings", "about"]
IMAGES = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..", "src", "window",
                      "images")
# The program's icon as drawn at 32 pixels, from which its icon resource is made.
ICON_32 = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..", "packaging",
                       "icons", "32x32", "korvella.png")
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


def check_status_whole(test, app, image, dump, status):
    """The status line shows `status`, and its ink ends inside the bar, clear of the size grip
    (about as wide as the bar is high)."""
    bar = app.status_bar(dump)
    test.assertEqual(bar["status"], status)
    l, t, r, b = bar["rect"]
    points = image.ink((l, t + 2, r, b), h.dark)
    test.assertGreater(len(points), 30, "the status text is drawn")
    test.assertLess(max(x for x, _ in points), r - (b - t),
                    "the status text runs into the size grip or is cut")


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
                check_status_whole(self, app, image, dump, statuses[2])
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


# (count, how many numbers are typed before each look at the frame)
ROWS = [(12, (0, 5, 10, 11)), (1000, (0, 9, 60, 150))]
# Mean difference of normalised ink strength between the entry box's drawing of a number and
# the place of the frame it is found at. Wine draws this face without smoothing: the same text
# measured 0.000 apart in every look; a number cut off at the frame's edge 0.020 and more.
SAME_TEXT = 0.01


def ink_of(image, rect):
    left, top, right, bottom = rect
    return ink.strength(right - left, bottom - top, lambda x, y: image.pixel(left + x, top + y))


class TitleBarIcon(unittest.TestCase):
    def test_the_window_manager_has_the_programs_icon(self):
        """_NET_WM_ICON of the program's X window, what the window manager draws in the title bar
        and the task list: a small and a large icon, the large one the program's own drawing
        pixel for pixel (not wine's default one)."""
        session.set_dpi(96)
        app = session.start()
        try:
            conn = xdisplay.Display(session.env["DISPLAY"])
            try:
                window = conn.create_resource_object("window", int(app.xid))
                prop = window.get_full_property(conn.intern_atom("_NET_WM_ICON"), 0)
            finally:
                conn.close()
            self.assertIsNotNone(prop, "the window has no _NET_WM_ICON")
            # Width, height, then that many 0xAARRGGBB pixels, for each icon.
            data, icons, i = list(prop.value), {}, 0
            while i + 2 <= len(data):
                width, height = data[i], data[i + 1]
                icons[(width, height)] = data[i + 2:i + 2 + width * height]
                i += 2 + width * height
            for size in ((16, 16), (32, 32)):
                self.assertTrue(size in icons, "no %dx%d icon among %s" % (*size, sorted(icons)))
            drawing = PilImage.open(ICON_32).convert("RGBA")
            for n, pixel in enumerate(icons[(32, 32)]):
                got = ((pixel >> 16) & 255, (pixel >> 8) & 255, pixel & 255, pixel >> 24)
                want = drawing.getpixel((n % 32, n // 32))
                # The colour only where the pixel is opaque enough to show it.
                channels = range(4) if want[3] >= 128 else (3,)
                self.assertLessEqual(max(abs(got[c] - want[c]) for c in channels), 8,
                                     "the 32-pixel icon at %d,%d is %r, not %r"
                                     % (n % 32, n // 32, got, want))
        finally:
            app.close()


class LongRow(unittest.TestCase):
    """Rows longer than the raised frame: the number to type next stays in view inside the
    frame as the entry box fills, and the row's ink stays inside the frame's lines; the label's
    text (what a screen reader reads) stays the whole row.

    Whether the next number is in view is read off the screen: once it is typed, the entry box
    shows it at its right end in the same face, and that drawing (from just past the full stop
    before it to its own full stop) must be found in the frame as it stood just before."""

    def check(self, count, checkpoints):
        session.set_dpi(96)
        app = session.start()
        try:
            app.activate()
            h.wait_for(lambda: app.focused() and app.focused()["hwnd"] == app.entry()["hwnd"],
                       10, "the entry box focused")
            self.set_count(app, count)
            sentence = app.sentence()
            dump = app.dump()
            page = app.by_hwnd(dump, app.page_of(dump, app.sentence_label(dump)))["rect"]
            # The raised frame: the design's 0, 8, 217 x 25 on the practice page (96 dpi), and
            # inside its two-pixel lines.
            frame = (page[0] + 2, page[1] + 8 + 2, page[0] + 217 - 2, page[1] + 8 + 25 - 2)
            entry = app.entry(dump)["rect"]
            entry_inside = (entry[0] + 2, entry[1] + 2, entry[2] - 2, entry[3] - 2)
            numbers = sentence.split(".")[:-1]
            for done in checkpoints:
                typed = "".join(n + "." for n in numbers[:done])
                app.type_keypad(typed[len(app.text(app.entry())):])
                app.wait_entry(typed)
                image = self.stable_screen(frame)
                # The row's blue ink: on show, and all of it inside the frame's lines.
                blue_points = image.ink(page, blue)
                self.assertTrue(blue_points, "count %d, %d typed: the row is drawn"
                                % (count, done))
                outside = [p for p in blue_points if not (frame[0] <= p[0] < frame[2]
                                                          and frame[1] <= p[1] < frame[3])]
                self.assertEqual(outside, [], "count %d, %d typed: the row's ink stays inside "
                                 "the raised frame %s" % (count, done, frame))
                frame_ink = ink.normalised(ink_of(image, frame))
                digit_height = sorted(b[3] - b[1] for b in ink.blots(frame_ink)
                                      if b[3] - b[1] >= 4)
                digit_height = digit_height[len(digit_height) // 2]
                # The next number's drawing in this face: the entry box holding it alone
                # (of a long text, wine's edit does not always show the end), then the row as
                # typed on, with the next number, and the caret at its end again.
                entry_control = app.entry()
                app.set_text(entry_control, numbers[done] + ".")
                app.wait_entry(numbers[done] + ".")
                # The caret (drawn inverted) away from the digits, past the full stop.
                app.key("End")
                entry_ink = h.wait_for(lambda: self.without_caret(entry_inside, digit_height),
                                       10, "the entry box between the caret's blinks")
                template = ink.last_number(entry_ink)
                self.assertIsNotNone(template, "the entry box shows the number")
                app.set_text(entry_control, "".join(n + "." for n in numbers[:done + 1]))
                app.key("End")
                _, baseline = ink.full_stops(frame_ink)
                self.assertIsNotNone(baseline, "the frame shows text")
                score = ink.best_match(template, frame_ink, baseline)
                sys.stderr.write("count %d, %d typed: %r drawn in the frame with mean "
                                 "difference %.3f\n" % (count, done, numbers[done], score))
                if score > SAME_TEXT and os.environ.get("KORVELLA_SCREENSHOT_DIR"):
                    os.makedirs(os.environ["KORVELLA_SCREENSHOT_DIR"], exist_ok=True)
                    image.save(os.path.join(os.environ["KORVELLA_SCREENSHOT_DIR"],
                                            "windows-long-row-%d-%d-failed.png" % (count, done)))
                self.assertLessEqual(score, SAME_TEXT, "count %d, %d typed: the next number, "
                                     "%s, is in view" % (count, done, numbers[done]))
            self.assertEqual(app.sentence(), sentence, "the label's text stays the whole row")
        finally:
            self.assertEqual(app.close(), 0)

    @staticmethod
    def set_count(app, count):
        app.show_page(1)
        box = app.count_box()
        app.click(box)
        h.wait_for(lambda: app.focused()["hwnd"] == box["hwnd"], 10, "the count box focused")
        app.key("ctrl+a", "BackSpace")
        app.type_text(str(count))
        h.wait_for(lambda: app.text(box) == str(count), 10, "the count %d" % count)
        app.show_page(0)
        app.click(app.entry())
        h.wait_for(lambda: h.is_sentence(app.sentence(), count), 10, "a row of %d" % count)

    @staticmethod
    def stable_screen(rect):
        """The screen once `rect` of it has stopped changing (the label painted)."""
        last = [None]

        def settled():
            image = session.screenshot()
            crop = [image.pixel(x, y) for y in range(rect[1], rect[3])
                    for x in range(rect[0], rect[2])]
            same = crop == last[0]
            last[0] = crop
            return image if same else None
        return h.wait_for(settled, 10, "the frame painted")

    @staticmethod
    def without_caret(rect, digit_height, last=[None]):  # noqa: B006 - the previous look
        """The entry box's ink once it has painted its text (two looks alike) and while the
        blinking caret is off: no blot taller than the digits (the caret, one line high,
        touches the text)."""
        entry_ink = ink.normalised(ink_of(session.screenshot(), rect))
        same, last[0] = entry_ink == last[0], entry_ink
        heights = [b[3] - b[1] for b in ink.blots(entry_ink)]
        drawn = ink.full_stops(entry_ink)[0] if heights else []
        return entry_ink if same and drawn and max(heights) <= digit_height + 1 else None


for _count, _checkpoints in ROWS:
    setattr(LongRow, "test_count_%d" % _count,
            lambda self, c=_count, k=_checkpoints: self.check(c, k))


if __name__ == "__main__":
    h.run_tests(globals())

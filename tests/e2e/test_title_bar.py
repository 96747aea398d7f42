"""The caption whole in a Wayland session whose compositor draws no title bars for Wayland
windows (it offers no server-side decorations, as GNOME does not): weston is such a compositor.
The program is started as GNOME starts it (a Wayland session with XWayland beside it, no Qt
platform named) and the title bar is read from weston's screen: the caption, drawn in a face
and size looked for among the desktop's, must be found whole, its last character too, with
nothing of the title bar's buttons inside its rectangle or just beside it."""

import os
import re
import subprocess
import sys
import unittest

sys.path.insert(0, os.path.dirname(__file__))
import harness  # noqa: E402
from PIL import Image, ImageDraw, ImageFont  # noqa: E402

CAPTION = "Korvella v1.0"
# The faces title bars are drawn in here (weston's own frames, Qt's): DejaVu is the desktop's
# sans, Liberation the program's.
FACES = ["/usr/share/fonts/truetype/dejavu/DejaVuSans-Bold.ttf",
         "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf",
         "/usr/share/fonts/truetype/liberation/LiberationSans-Bold.ttf",
         "/usr/share/fonts/truetype/liberation/LiberationSans-Regular.ttf"]

display = None


def setUpModule():
    global display
    display = harness.Display(nested_layout="us", xwayland=True)


def tearDownModule():
    display.close()


def bit_rows(width, height, is_ink):
    """Each row as an int whose bit x is set where (x, y) holds ink."""
    rows = []
    for y in range(height):
        value = 0
        for x in range(width):
            if is_ink(x, y):
                value |= 1 << x
        rows.append(value)
    return rows


def caption_template(path, size):
    """The caption's ink as bit rows, its width and height, and the column its last character
    starts at: from the face's own metrics."""
    font = ImageFont.truetype(path, size)
    left, top, right, bottom = font.getbbox(CAPTION)
    width, height = right - left + 2, bottom - top + 2
    image = Image.new("L", (width, height), 0)
    ImageDraw.Draw(image).text((1 - left, 1 - top), CAPTION, font=font, fill=255)
    pixels = image.load()
    last = int(font.getlength(CAPTION[:-1])) + 1 - left
    return bit_rows(width, height, lambda x, y: pixels[x, y] > 110), width, height, last


def widen(row):
    # A pixel either way: two renderers of one face differ by that much.
    return row | (row << 1) | (row >> 1)


def find_caption(band):
    """The best place of the caption's ink in the title bar's: (recall, precision, the last
    character's recall, x, y, width, height, face, size)."""
    best = None
    spread = [widen(r) for r in band.rows]
    for path in FACES:
        for size in range(9, 19):
            rows, width, height, last = caption_template(path, size)
            total = sum(r.bit_count() for r in rows)
            if height > len(band.rows) or width > band.width:
                continue
            mask = (1 << width) - 1
            last_mask = mask & ~((1 << last) - 1)
            last_total = sum((r & last_mask).bit_count() for r in rows)
            wide = [widen(r) for r in rows]
            for dy in range(len(band.rows) - height + 1):
                for dx in range(band.width - width + 1):
                    hit = last_hit = screen = own = 0
                    for r in range(height):
                        near = (spread[dy + r] >> dx) & mask
                        seen = (band.rows[dy + r] >> dx) & mask
                        hit += (rows[r] & near).bit_count()
                        last_hit += (rows[r] & near & last_mask).bit_count()
                        screen += seen.bit_count()
                        own += (seen & wide[r]).bit_count()
                    if not screen:
                        continue
                    recall, precision = hit / total, own / screen
                    score = 2 * recall * precision / (recall + precision or 1)
                    if best is None or score > best[0]:
                        best = (score, recall, precision, last_hit / last_total, dx, dy, width,
                                height, os.path.basename(path), size)
    return best[1:]


class Band:
    """The title bar's ink as bit rows."""

    def __init__(self, pixels):
        self.width = pixels.width
        background = pixels.background()
        self.rows = bit_rows(pixels.width, pixels.height, lambda x, y: max(
            abs(a - b) for a, b in zip(pixels.rgb(x, y), background)) > 35)


def scene_view():
    """weston's view of the window: its rectangle and its opaque part (the client area)."""
    graph = subprocess.run(["weston-debug", "scene-graph"], capture_output=True, text=True,
                           timeout=10).stdout
    m = re.search(r"top-level window '%s'[^\n]*\n\s*position: \((-?\d+), (-?\d+)\) -> "
                  r"\((-?\d+), (-?\d+)\)\n\s*\[opaque: \((-?\d+), (-?\d+)\) -> \((-?\d+), "
                  r"(-?\d+)\)\]" % re.escape(CAPTION), graph)
    return m and [int(v) for v in m.groups()]


class TitleBar(unittest.TestCase):
    def test_the_whole_caption_clear_of_the_buttons(self):
        app = harness.Korvella(env={"DISPLAY": display.xwayland_display,
                                    "XDG_SESSION_TYPE": "wayland",
                                    "XDG_CURRENT_DESKTOP": "GNOME", "QT_QPA_PLATFORM": None,
                                    "LC_ALL": "C.UTF-8"}, x_window=False)
        try:
            harness.wait_for(app.window_node, 20, "the window in the accessibility tree")
            view = harness.wait_for(scene_view, 20, "the window in weston's scene graph")
            x0, y0, x1, y1, left, top, right, bottom = view
            # A click on the title bar, left of where any caption starts, as a user would
            # activate the window (the band is read once two grabs agree).
            harness.xdotool("mousemove", str(left + 40), str(top - 12), "click", "1")
            band_rect = (max(left - 8, x0), max(top - 36, y0), right - left + 16,
                         top - max(top - 36, y0))
            pixels = harness.stable_crop(band_rect, what="the title bar")
            recall, precision, last, x, y, w, h, face, size = find_caption(Band(pixels))
            where = "%s %d px at %d,%d in the title bar" % (face, size, x, y)
            self.assertGreaterEqual(recall, 0.85, "the caption's ink is not there: " + where)
            self.assertGreaterEqual(precision, 0.85,
                                    "other ink inside the caption's rectangle: " + where)
            self.assertGreaterEqual(last, 0.8, "the caption's last character is cut: " + where)
            band = Band(pixels)
            beside = ((1 << 3) - 1) << (x + w)
            before = ((1 << 3) - 1) << max(x - 3, 0)
            self.assertFalse(any(r & (beside | before) for r in band.rows[y:y + h]),
                             "the title bar's buttons touch the caption: " + where)
            # The client area keeps its designed size.
            wid = harness.xdotool("search", "--onlyvisible", "--pid", str(app.proc.pid), "--name",
                                  "^%s$" % re.escape(CAPTION), env=app.env).split()[0]
            geometry = harness.xdotool("getwindowgeometry", wid, env=app.env)
            self.assertIn("Geometry: 227x120", geometry)
        finally:
            app.proc.terminate()
            app.proc.wait(10)


if __name__ == "__main__":
    harness.run_tests(globals())

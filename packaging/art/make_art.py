#!/usr/bin/env python3
"""Draws Korvella's artwork, a numeric keypad, and writes it as PNG files.

The drawing is plain geometry in a unit square; every output is rendered from it, so the
about picture, the 16-colour window icon and the desktop icons always agree. The outputs are
committed; running this again must reproduce them byte for byte.

usage: make_art.py [OUTPUT_ROOT]   (default: the repository)"""

import os
import struct
import sys
import zlib

# Palette (RGB). The window icon uses no other colours, so it fits 16 with transparency.
SKY_TOP = (0x4F, 0x86, 0xC6)
SKY_BOTTOM = (0x9F, 0xC8, 0xEE)
BODY = (0x37, 0x47, 0x4F)
BODY_EDGE = (0x26, 0x32, 0x38)
KEY = (0xEC, 0xEF, 0xF1)
KEY_SHADE = (0xB0, 0xBE, 0xC5)
GLYPH = (0x26, 0x32, 0x38)
ENTER = (0xFF, 0x70, 0x43)
ENTER_SHADE = (0xD8, 0x4A, 0x1F)
WHITE = (0xFF, 0xFF, 0xFF)

# 3x5 digits, rows top to bottom.
FONT = {
    "0": ["111", "101", "101", "101", "111"], "1": ["010", "110", "010", "010", "111"],
    "2": ["111", "001", "111", "100", "111"], "3": ["111", "001", "011", "001", "111"],
    "4": ["101", "101", "111", "001", "001"], "5": ["111", "100", "111", "001", "111"],
    "6": ["111", "100", "111", "101", "111"], "7": ["111", "001", "010", "010", "010"],
    "8": ["111", "101", "111", "101", "111"], "9": ["111", "101", "111", "001", "111"],
    ".": ["000", "000", "000", "000", "010"], "+": ["000", "010", "111", "010", "000"],
}

# Keys as (label, column, row, columns wide, rows high) on a 4 x 4 grid.
KEYS = [("7", 0, 0, 1, 1), ("8", 1, 0, 1, 1), ("9", 2, 0, 1, 1), ("+", 3, 0, 1, 2),
        ("4", 0, 1, 1, 1), ("5", 1, 1, 1, 1), ("6", 2, 1, 1, 1),
        ("1", 0, 2, 1, 1), ("2", 1, 2, 1, 1), ("3", 2, 2, 1, 1), ("enter", 3, 2, 1, 2),
        ("0", 0, 3, 2, 1), (".", 2, 3, 1, 1)]


# The about picture's designed side (at 96 dpi), and its sides at 120, 144 and 192 dpi: under
# Qt's scaling 62 times the density over 96, halves up (78, 93, 124); under the program's own
# scaling, with Qt's off, 62 carried by the form's text-height rule, 13 pixels to 16, 20 or 26
# (76, 95, 124).
ABOUT_SIZE = 62
ABOUT_DENSITY_SIZES = (76, 78, 93, 95, 124)


class Canvas:
    def __init__(self, size, background=None):
        self.size = size
        self.pixels = [[background] * size for _ in range(size)]

    def rect(self, x0, y0, x1, y1, color, radius=0):
        for y in range(max(0, y0), min(self.size, y1)):
            for x in range(max(0, x0), min(self.size, x1)):
                if radius and not _inside_rounded(x, y, x0, y0, x1, y1, radius):
                    continue
                self.pixels[y][x] = color

    def glyph(self, char, cx, cy, scale, color):
        rows = FONT[char]
        x0 = cx - (3 * scale) // 2
        y0 = cy - (5 * scale) // 2
        for r, row in enumerate(rows):
            for c, bit in enumerate(row):
                if bit == "1":
                    self.rect(x0 + c * scale, y0 + r * scale, x0 + (c + 1) * scale,
                              y0 + (r + 1) * scale, color)


def _inside_rounded(x, y, x0, y0, x1, y1, r):
    px, py = x + 0.5, y + 0.5
    cx = min(max(px, x0 + r), x1 - r)
    cy = min(max(py, y0 + r), y1 - r)
    return (px - cx) ** 2 + (py - cy) ** 2 <= r * r


def draw(size, with_sky):
    """The keypad at `size` pixels, flat colours only."""
    canvas = Canvas(size)
    if with_sky:
        for y in range(size):
            t = y / max(1, size - 1)
            color = tuple(round(a + (b - a) * t) for a, b in zip(SKY_TOP, SKY_BOTTOM))
            canvas.rect(0, y, size, y + 1, color)
    margin = max(1, round(size * 0.06))
    body = (margin, margin, size - margin, size - margin)
    radius = max(1, round(size * 0.1))
    canvas.rect(*body, BODY_EDGE, radius)
    canvas.rect(body[0] + 1, body[1] + 1, body[2] - 1, body[3] - 1, BODY, max(1, radius - 1))
    pad = max(2, round(size * 0.08))
    gap = max(1, round(size * 0.03))
    inner = (body[0] + pad, body[1] + pad, body[2] - pad, body[3] - pad)
    cell_w = (inner[2] - inner[0] + gap) / 4
    cell_h = (inner[3] - inner[1] + gap) / 4
    scale = max(1, int(min(cell_w, cell_h) * 0.6) // 5)
    for label, col, row, cols, rows in KEYS:
        x0 = inner[0] + round(col * cell_w)
        y0 = inner[1] + round(row * cell_h)
        x1 = inner[0] + round((col + cols) * cell_w) - gap
        y1 = inner[1] + round((row + rows) * cell_h) - gap
        face, shade = (ENTER, ENTER_SHADE) if label == "enter" else (KEY, KEY_SHADE)
        key_radius = 1 if size >= 48 else 0
        canvas.rect(x0, y0, x1, y1, shade, key_radius)
        canvas.rect(x0, y0, x1, y1 - max(1, size // 64), face, key_radius)
        cx, cy = (x0 + x1) // 2, (y0 + y1 - 1) // 2
        if min(x1 - x0, y1 - y0) < 5 * scale + 3:
            continue  # too small for a legible glyph: the keys' shapes carry the picture
        if label == "enter":
            # A return arrow: down the middle, then left, with a head.
            s = scale
            canvas.rect(cx + s, cy - 3 * s, cx + 2 * s, cy + s, WHITE)
            canvas.rect(cx - 2 * s, cy, cx + 2 * s, cy + s, WHITE)
            canvas.rect(cx - 2 * s, cy - s, cx - s, cy + 2 * s, WHITE)
        else:
            canvas.glyph(label, cx, cy, scale, GLYPH)
    return canvas


def png(width, height, color_type, rows, palette=None, transparency=None, bit_depth=8):
    def chunk(kind, data):
        return (struct.pack(">I", len(data)) + kind + data +
                struct.pack(">I", zlib.crc32(kind + data) & 0xFFFFFFFF))
    out = b"\x89PNG\r\n\x1a\n"
    out += chunk(b"IHDR", struct.pack(">IIBBBBB", width, height, bit_depth, color_type, 0, 0, 0))
    if palette is not None:
        out += chunk(b"PLTE", b"".join(bytes(c) for c in palette))
    if transparency is not None:
        out += chunk(b"tRNS", transparency)
    raw = b"".join(b"\x00" + row for row in rows)
    out += chunk(b"IDAT", zlib.compress(raw, 9))
    return out + chunk(b"IEND", b"")


def rgb_png(canvas):
    rows = [bytes(v for px in row for v in px) for row in canvas.pixels]
    return png(canvas.size, canvas.size, 2, rows)


def rgba_png(canvas):
    rows = [bytes(v for px in row for v in (px + (255,) if px else (0, 0, 0, 0)))
            for row in canvas.pixels]
    return png(canvas.size, canvas.size, 6, rows)


def palette_png(canvas):
    """Four bits a pixel: index 0 is transparent, the drawing's colours follow."""
    colors = sorted({px for row in canvas.pixels for px in row if px is not None})
    if len(colors) > 15:
        raise SystemExit("the icon uses %d colours; 15 and transparency fit" % len(colors))
    palette = [(0, 0, 0)] + colors
    index = {c: i + 1 for i, c in enumerate(colors)}
    rows = []
    for row in canvas.pixels:
        nibbles = [index[px] if px is not None else 0 for px in row]
        rows.append(bytes((nibbles[i] << 4) | nibbles[i + 1] for i in range(0, len(nibbles), 2)))
    return png(canvas.size, canvas.size, 3, rows, palette, b"\x00", bit_depth=4)


def main():
    root = sys.argv[1] if len(sys.argv) > 1 else os.path.join(os.path.dirname(__file__), "..", "..")
    outputs = {
        "src/window/images/about.png": rgb_png(draw(ABOUT_SIZE, with_sky=True)),
        # The window icon, in 16 colours; the desktop's other sizes are full colour.
        "packaging/icons/32x32/korvella.png": palette_png(draw(32, with_sky=False)),
    }
    # The about picture drawn again for each density it is shown at, so that none is enlarged.
    for size in ABOUT_DENSITY_SIZES:
        outputs["src/window/images/about-%d.png" % size] = rgb_png(draw(size, with_sky=True))
    for size in (48, 64, 128, 256):
        outputs["packaging/icons/%dx%d/korvella.png" % (size, size)] = rgba_png(
            draw(size, with_sky=False))
    for path, data in sorted(outputs.items()):
        full = os.path.join(root, path)
        os.makedirs(os.path.dirname(full), exist_ok=True)
        with open(full, "wb") as f:
            f.write(data)


if __name__ == "__main__":
    main()

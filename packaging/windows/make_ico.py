#!/usr/bin/env python3
"""Makes Korvella's Windows icon (.ico) from the committed PNG artwork, at build time.

Each PNG becomes one entry: the small ones as 32-bit bitmaps with alpha (which every loader
reads), the 256-pixel one as the PNG itself (as Explorer takes its largest size). A 16-pixel
entry is made from the 32-pixel drawing, each pixel the average of four.

The PNGs are read by Pillow (embed_art.decode). The icon is written here, not by Pillow's ICO
writer: Pillow 9.4 (Debian 12's) writes every entry of a file one way, all as PNG or all as
bitmaps, and resamples a missing size with its own filter; this file wants bitmaps with their
mask for the small sizes beside a PNG for the 256-pixel one, and the 16-pixel drawing averaged
from the 32-pixel one with its alpha.

usage: make_ico.py OUTPUT.ico PICTURE.png..."""

import importlib.util
import os
import struct
import sys

HERE = os.path.dirname(os.path.abspath(__file__))
# The PNG reader (Pillow) is embed_art.py's, loaded from its file (it is a script, not a
# package).
_found = importlib.util.spec_from_file_location(
    "embed_art", os.path.join(HERE, "..", "art", "embed_art.py"))
embed_art = importlib.util.module_from_spec(_found)
_found.loader.exec_module(embed_art)


def halve(width, height, pixels):
    """Half the size, each pixel the alpha-weighted average of four."""
    out = []
    for y in range(0, height, 2):
        for x in range(0, width, 2):
            block = [pixels[(y + dy) * width + x + dx] for dy in (0, 1) for dx in (0, 1)]
            alpha = sum(p >> 24 for p in block)
            if alpha == 0:
                out.append(0)
                continue
            channel = lambda shift: (sum(((p >> shift) & 0xFF) * (p >> 24) for p in block)
                                     + alpha // 2) // alpha
            out.append(((alpha + 2) // 4) << 24 | channel(16) << 16 | channel(8) << 8
                       | channel(0))
    return width // 2, height // 2, out


def bitmap_entry(width, height, pixels):
    """An icon bitmap: the header (twice the height, for the mask), the colours bottom-up as
    BGRA, then the one-bit mask (set where fully transparent), rows padded to 32 bits."""
    header = struct.pack("<IiiHHIIiiII", 40, width, height * 2, 1, 32, 0, 0, 0, 0, 0, 0)
    rows = []
    for y in reversed(range(height)):
        rows.append(b"".join(struct.pack("<I", pixels[y * width + x]) for x in range(width)))
    mask_stride = ((width + 31) // 32) * 4
    mask = bytearray()
    for y in reversed(range(height)):
        row = bytearray(mask_stride)
        for x in range(width):
            if pixels[y * width + x] >> 24 == 0:
                row[x // 8] |= 0x80 >> (x % 8)
        mask += row
    return header + b"".join(rows) + bytes(mask)


def main(argv):
    if len(argv) < 3:
        embed_art.fail("usage: make_ico.py OUTPUT.ico PICTURE.png...")
    entries = []
    for path in argv[2:]:
        width, height, pixels = embed_art.decode(path)
        if width >= 256:
            with open(path, "rb") as f:
                entries.append((width, height, f.read()))
        else:
            entries.append((width, height, bitmap_entry(width, height, pixels)))
        if width == 32:
            entries.append((16, 16, bitmap_entry(*halve(width, height, pixels))))
    entries.sort(key=lambda e: e[0])
    directory = struct.pack("<HHH", 0, 1, len(entries))
    offset = 6 + 16 * len(entries)
    body = b""
    for width, height, data in entries:
        directory += struct.pack("<BBBBHHII", width % 256, height % 256, 0, 0, 1, 32, len(data),
                                 offset + len(body))
        body += data
    os.makedirs(os.path.dirname(os.path.abspath(argv[1])), exist_ok=True)
    with open(argv[1], "wb") as f:
        f.write(directory + body)


if __name__ == "__main__":
    main(sys.argv)

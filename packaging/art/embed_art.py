#!/usr/bin/env python3
"""Turns the committed PNG artwork into a C++ header of raw pixels, at build time.

The program then shows its pictures without decoding anything and without any toolkit: each
NAME becomes korvella::art::NAME(), a platform::TPicture over compiled-in 0xAARRGGBB pixels,
one drawing per PNG given (smallest first: the designed size, then other densities).
A picture named with --compressed=NAME keeps each drawing's PNG file as it is, with its size,
for a back end that has the system decode it when the picture is first drawn: a fraction of the
raw pixels' bytes in the program.

usage: embed_art.py OUTPUT.h [--compressed=NAME]... NAME=PICTURE.png[,PICTURE.png...]..."""

import os
import struct
import sys
import zlib


def fail(message):
    sys.stderr.write("embed_art.py: %s\n" % message)
    sys.exit(1)


def paeth(a, b, c):
    p = a + b - c
    pa, pb, pc = abs(p - a), abs(p - b), abs(p - c)
    if pa <= pb and pa <= pc:
        return a
    return b if pb <= pc else c


def decode(path):
    """The PNG's pixels as (width, height, [0xAARRGGBB, ...]); 8-bit RGB and RGBA, and palette
    pictures of 1 to 8 bits, non-interlaced: what packaging/art/make_art.py writes."""
    with open(path, "rb") as f:
        data = f.read()
    if data[:8] != b"\x89PNG\r\n\x1a\n":
        fail("%s: not a PNG file" % path)
    pos, idat, palette, alpha = 8, b"", [], b""
    header = None
    while pos < len(data):
        length, kind = struct.unpack(">I4s", data[pos:pos + 8])
        body = data[pos + 8:pos + 8 + length]
        pos += 12 + length
        if kind == b"IHDR":
            header = struct.unpack(">IIBBBBB", body)
        elif kind == b"PLTE":
            palette = [tuple(body[i:i + 3]) for i in range(0, len(body), 3)]
        elif kind == b"tRNS":
            alpha = body
        elif kind == b"IDAT":
            idat += body
    if header is None:
        fail("%s: no IHDR chunk" % path)
    width, height, depth, color_type, _, _, interlace = header
    if interlace or (color_type in (2, 6) and depth != 8) or color_type not in (2, 3, 6):
        fail("%s: only 8-bit RGB or RGBA and palette pictures, non-interlaced" % path)
    channels = {2: 3, 3: 1, 6: 4}[color_type]
    bits = channels * depth
    stride = (width * bits + 7) // 8
    step = max(1, bits // 8)
    raw = zlib.decompress(idat)
    rows, previous = [], bytearray(stride)
    for y in range(height):
        kind = raw[y * (stride + 1)]
        line = bytearray(raw[y * (stride + 1) + 1:(y + 1) * (stride + 1)])
        for i in range(stride):
            a = line[i - step] if i >= step else 0
            b = previous[i]
            c = previous[i - step] if i >= step else 0
            line[i] = (line[i] + (0, a, b, (a + b) // 2, paeth(a, b, c))[kind]) & 0xFF
        rows.append(line)
        previous = line
    pixels = []
    for line in rows:
        for x in range(width):
            if color_type == 3:
                bit = x * depth
                index = (line[bit // 8] >> (8 - depth - bit % 8)) & ((1 << depth) - 1)
                r, g, b = palette[index]
                a = alpha[index] if index < len(alpha) else 255
            elif color_type == 2:
                r, g, b = line[3 * x:3 * x + 3]
                a = 255
            else:
                r, g, b, a = line[4 * x:4 * x + 4]
            pixels.append((a << 24) | (r << 16) | (g << 8) | b)
    return width, height, pixels


def main(argv):
    if len(argv) < 3:
        sys.stderr.write(__doc__.split("\n\n")[-1] + "\n")
        return 2
    compressed = {a.split("=", 1)[1] for a in argv[2:] if a.startswith("--compressed=")}
    pictures = [a for a in argv[2:] if not a.startswith("--")]
    out = ["// Made at build time from the committed artwork by packaging/art/embed_art.py.",
           "#pragma once", "", "#include <cstdint>", "", '#include "platform/Graphics.h"', "",
           "namespace korvella::art {", ""]
    for argument in pictures:
        name, _, paths = argument.partition("=")
        if not name or not paths:
            fail("expected NAME=PICTURE.png, got " + argument)
        drawings = []
        for n, path in enumerate(paths.split(",")):
            width, height, pixels = decode(path)
            array = "k%s%d" % (name, n)
            out.append("// %s: %d x %d." % (os.path.basename(path), width, height))
            if name in compressed:
                with open(path, "rb") as f:
                    png = f.read()
                out.append("inline constexpr std::uint8_t %s[] = {" % array)
                for i in range(0, len(png), 16):
                    out.append("    " + " ".join("0x%02x," % b for b in png[i:i + 16]))
                out.append("};")
                drawings.append("{%d, %d, nullptr, %s}" % (width, height, array))
                continue
            out.append("inline constexpr std::uint32_t %s[] = {" % array)
            for i in range(0, len(pixels), 8):
                out.append("    " + " ".join("0x%08x," % p for p in pixels[i:i + 8]))
            out.append("};")
            drawings.append("{%d, %d, %s}" % (width, height, array))
        out.append("inline constexpr platform::TBitmap k%sDrawings[] = {%s};" %
                   (name, ", ".join(drawings)))
        out.append("[[nodiscard]] inline platform::TPicture %s() { return k%sDrawings; }" %
                   (name, name))
        out.append("")
    unknown = compressed - {a.partition("=")[0] for a in pictures}
    if unknown:
        fail("--compressed names no picture given: " + ", ".join(sorted(unknown)))
    out.append("}  // namespace korvella::art")
    target = argv[1]
    os.makedirs(os.path.dirname(os.path.abspath(target)), exist_ok=True)
    with open(target + ".tmp", "w", encoding="utf-8") as f:
        f.write("\n".join(out) + "\n")
    os.replace(target + ".tmp", target)
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv))

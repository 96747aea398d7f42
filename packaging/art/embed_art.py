#!/usr/bin/env python3
"""Turns the committed PNG artwork into a C++ header of raw pixels, at build time.

The program then shows its pictures without decoding anything and without any toolkit: each
NAME becomes korvella::art::NAME(), a platform::TPicture over compiled-in 0xAARRGGBB pixels,
one drawing per PNG given (smallest first: the designed size, then other densities).
A picture named with --compressed=NAME keeps each drawing's PNG file as it is, with its size,
for a back end that has the system decode it when the picture is first drawn: a fraction of the
raw pixels' bytes in the program. One named with --in-page=NAME keeps only each drawing's size
and its file's name without ".png" (in_page_name): the browser build's page carries the files,
and the program names the one it draws.

usage: embed_art.py OUTPUT.h [--compressed=NAME]... [--in-page=NAME]...
                    NAME=PICTURE.png[,PICTURE.png...]..."""

import os
import sys

try:
    from PIL import Image
except ImportError:
    sys.stderr.write("embed_art.py: python3-pil is missing; scripts/deps.sh build installs it\n")
    sys.exit(1)


def fail(message):
    sys.stderr.write("embed_art.py: %s\n" % message)
    sys.exit(1)


def decode(path):
    """The PNG's pixels as (width, height, [0xAARRGGBB, ...])."""
    try:
        with Image.open(path) as picture:
            if picture.format != "PNG":
                fail("%s: not a PNG file" % path)
            rgba = picture.convert("RGBA")
    except OSError as error:
        fail("%s: %s" % (path, error))
    width, height = rgba.size
    return width, height, [(a << 24) | (r << 16) | (g << 8) | b for r, g, b, a in rgba.getdata()]


def in_page_name(path):
    """The name a drawing the page carries goes by: its file's, without ".png"."""
    return os.path.splitext(os.path.basename(path))[0]


def main(argv):
    if len(argv) < 3:
        sys.stderr.write(__doc__.split("\n\n")[-1] + "\n")
        return 2
    compressed = {a.split("=", 1)[1] for a in argv[2:] if a.startswith("--compressed=")}
    in_page = {a.split("=", 1)[1] for a in argv[2:] if a.startswith("--in-page=")}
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
            if name in in_page:
                drawings.append('{%d, %d, nullptr, {}, "%s"}' % (width, height,
                                                                 in_page_name(path)))
                continue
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
    unknown = (compressed | in_page) - {a.partition("=")[0] for a in pictures}
    if unknown:
        fail("--compressed or --in-page names no picture given: " + ", ".join(sorted(unknown)))
    out.append("}  // namespace korvella::art")
    target = argv[1]
    os.makedirs(os.path.dirname(os.path.abspath(target)), exist_ok=True)
    with open(target + ".tmp", "w", encoding="utf-8") as f:
        f.write("\n".join(out) + "\n")
    os.replace(target + ".tmp", target)
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv))

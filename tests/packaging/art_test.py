"""The committed artwork is exactly what the drawing script makes, and has the promised form."""

import filecmp
import os
import struct
import subprocess
import sys
import tempfile

ROOT = os.path.join(os.path.dirname(__file__), "..", "..")
ABOUT_SIZES = (76, 78, 93, 95, 124)
FILES = ["src/window/images/about.png"] + [
    "packaging/icons/%dx%d/korvella.png" % (s, s) for s in (32, 48, 64, 128, 256)] + [
    "src/window/images/about-%d.png" % s for s in ABOUT_SIZES]


def header(path):
    with open(path, "rb") as f:
        data = f.read(33)
    width, height, depth, color_type = struct.unpack(">IIBB", data[16:26])
    return width, height, depth, color_type


def main():
    failures = []
    with tempfile.TemporaryDirectory() as out:
        subprocess.run([sys.executable, os.path.join(ROOT, "packaging/art/make_art.py"), out],
                       check=True)
        for path in FILES:
            if not filecmp.cmp(os.path.join(out, path), os.path.join(ROOT, path), shallow=False):
                failures.append("%s differs from what make_art.py draws" % path)
    # The about picture: 62 x 62 in 24-bit colour. The window icon: 32 x 32, 16 colours.
    if header(os.path.join(ROOT, FILES[0])) != (62, 62, 8, 2):
        failures.append("about.png is not 62x62 RGB")
    if header(os.path.join(ROOT, FILES[1])) != (32, 32, 4, 3):
        failures.append("the 32x32 icon is not a 16-colour palette image")
    # The about picture at each density: its own size, 24-bit colour like the designed one.
    for size in ABOUT_SIZES:
        path = os.path.join(ROOT, "src/window/images/about-%d.png" % size)
        if header(path) != (size, size, 8, 2):
            failures.append("about-%d.png is not %dx%d RGB" % (size, size, size))
    for message in failures:
        print("FAIL:", message)
    print("%d passed, %d failed" % (len(FILES) + 2 + len(ABOUT_SIZES) - len(failures),
                                    len(failures)))
    return 1 if failures else 0


if __name__ == "__main__":
    sys.exit(main())

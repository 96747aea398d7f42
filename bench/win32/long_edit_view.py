"""What wine's own single-line edit shows of long drill rows, with no Korvella code: runs
bench_long_edit_view.exe (a bare window with the edit made as the entry box is) under wine on
an Xvfb of its own, in a throw-away prefix, and prints its table: for rows of 12 to 1000
numbers, and two runs of digits alone (one of them wider than 32 767 pixels), the characters,
the width, the script items, whether the edit's layout of the line (ScriptStringAnalyse) takes
the text, and after End the first character in view, the caret's x and whether the text's end
is in view.

usage: long_edit_view.py BUILD_DIR [DPI]
BUILD_DIR is a Windows build with KORVELLA_BENCH=ON and KORVELLA_TESTS=ON (for the harness)."""

import os
import subprocess
import sys

BUILD = os.path.abspath(sys.argv[1])
DPI = int(sys.argv[2]) if len(sys.argv) > 2 else 96
os.environ.setdefault("KORVELLA_EXE", os.path.join(BUILD, "korvella.exe"))
os.environ.setdefault("KORVELLA_PROBE", os.path.join(BUILD, "tests", "win32", "probe.exe"))
sys.path.insert(0, os.path.join(os.path.dirname(__file__), "..", "..", "tests", "win32"))
import winharness as h  # noqa: E402

PROGRAM = os.path.join(BUILD, "bench", "win32", "bench_long_edit_view.exe")


def main():
    if not os.path.isfile(PROGRAM):
        sys.exit("long_edit_view: %s is missing; configure the build with -DKORVELLA_BENCH=ON"
                 % PROGRAM)
    session = h.Session(dpi=DPI)
    try:
        wine = subprocess.run(["wine", PROGRAM], env=session.env, capture_output=True,
                              timeout=300)
        sys.stdout.write(wine.stdout.decode("utf-8", "replace"))
        print("(wine %s, %d dpi)" % (session.run(["wine", "--version"]).strip(), DPI))
        if wine.returncode != 0:
            sys.exit("long_edit_view: the program ended with %d" % wine.returncode)
    finally:
        session.close()


if __name__ == "__main__":
    main()

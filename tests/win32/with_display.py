"""Runs a cross-built test program under wine with a display: its own Xvfb (with openbox) and
throw-away wine prefix, as the end-to-end tests have, for unit tests that make windows.
    with_display.py PROGRAM [ARGUMENTS...]     exits with the program's exit code"""

import os
import subprocess
import sys

sys.path.insert(0, os.path.dirname(__file__))
import winharness as h  # noqa: E402


def main(argv):
    if len(argv) < 2 or not os.path.isfile(argv[1]):
        h._fail_setup("with_display.py needs the test program to run (got %r)" % argv[1:])
    session = h.Session(dpi=96)
    try:
        return subprocess.run(["wine"] + argv[1:], env=session.env, timeout=240).returncode
    finally:
        session.close()


if __name__ == "__main__":
    sys.exit(main(sys.argv))

"""Runs the back end's own GoogleTest cases of forms and controls coming and going
(test_win32_forms.exe, KORVELLA_FORMS_TEST) under wine, on an X server and in a wine prefix
of their own: they make real windows, which wine makes only with a display."""

import os
import subprocess
import sys

sys.path.insert(0, os.path.dirname(__file__))
import winharness as h  # noqa: E402


def main():
    program = os.environ.get("KORVELLA_FORMS_TEST", "")
    if not os.path.isfile(program):
        sys.stderr.write("KORVELLA_FORMS_TEST must name test_win32_forms.exe (got %r)\n" % program)
        return 1
    session = h.Session(dpi=96)
    try:
        return subprocess.run(["wine", program], env=session.env, timeout=180).returncode
    finally:
        session.close()


if __name__ == "__main__":
    sys.exit(main())

"""The status line's time stamp under mixed and legacy locales: each run of the real program
must show, as UTF-8, what `date +%X` prints in the same environment, recoded from the charset
of the locale LC_TIME resolves to."""

import os
import re
import subprocess
import sys
import time
import unittest

sys.path.insert(0, os.path.dirname(__file__))
import harness  # noqa: E402

# Each row: the locale variables (nothing else of the caller's locale reaches the program), the
# charset `date` writes LC_TIME's texts in, and the stamp's form, which shows the row's locale
# really took effect (a missing locale would fall back to C on both sides and prove nothing).
HMS = r"[0-9]{2}:[0-9]{2}:[0-9]{2}"
ROWS = [
    ({"LANG": "C.UTF-8", "LC_TIME": "el_GR.ISO-8859-7"}, "iso8859-7", HMS + " (πμ|μμ)"),
    ({"LANG": "C.UTF-8", "LC_TIME": "ko_KR.EUC-KR"}, "euc-kr", r"[0-9]{2}시 [0-9]{2}분 [0-9]{2}초"),
    ({"LANG": "ru_RU.KOI8-R", "LC_TIME": "ko_KR.UTF-8"}, "utf-8", r"[0-9]{2}시 [0-9]{2}분 [0-9]{2}초"),
    ({"LANG": "ru_RU.KOI8-R", "LC_TIME": "el_GR.ISO-8859-7"}, "iso8859-7", HMS + " (πμ|μμ)"),
    ({"LC_ALL": "el_GR.ISO-8859-7"}, "iso8859-7", HMS + " (πμ|μμ)"),
    # LC_ALL outranks LC_TIME.
    ({"LC_ALL": "ko_KR.EUC-KR", "LC_TIME": "el_GR.ISO-8859-7"}, "euc-kr",
     r"[0-9]{2}시 [0-9]{2}분 [0-9]{2}초"),
    ({"LANG": "C.UTF-8", "LC_TIME": "en_US.UTF-8"}, "utf-8", HMS + " (AM|PM)"),
    # One category that cannot be loaded leaves every category in C, as in any program.
    ({"LANG": "en_US.UTF-8", "LC_CTYPE": "xx_GARBAGE.KOI8"}, "ascii", HMS),
    ({"LANG": "en_US.UTF-8", "LC_MESSAGES": "garbage"}, "ascii", HMS),
]

display = None


def setUpModule():
    global display
    for name in list(os.environ):
        if name.startswith("LC_") or name in ("LANG", "LANGUAGE"):
            del os.environ[name]
    display = harness.Display(dpi=96)


def tearDownModule():
    display.close()


def date_text(env, charset, epoch):
    """`date +%X` for `epoch` in `env`, decoded from `charset`."""
    out = subprocess.run(["date", "-d", "@%d" % epoch, "+%X"], env=dict(os.environ, **env),
                         check=True, capture_output=True).stdout
    return out.rstrip(b"\n").decode(charset)


class TimeText(unittest.TestCase):
    def check_row(self, env, charset, form):
        app = harness.Korvella(env=env)
        try:
            # The first completion takes the stamp, the second shows it.
            earliest = int(time.time())
            app.complete_sentence()
            latest = int(time.time()) + 1
            status = app.complete_sentence()
        finally:
            self.assertEqual(app.close(), 0)
        m = re.fullmatch(r"You time is:\.\.\.(.+)", status)
        self.assertIsNotNone(m, status)
        stamp = m.group(1)
        self.assertRegex(stamp, "^%s$" % form)
        # The stamp is one of the seconds the first completion can have fallen in.
        expected = [date_text(env, charset, t) for t in range(earliest, latest + 1)]
        self.assertIn(stamp, expected)


for _number, (_env, _charset, _form) in enumerate(ROWS):
    _name = "test_%02d_%s" % (_number, "_".join("%s_%s" % item for item in _env.items()))
    setattr(TimeText, re.sub(r"[^A-Za-z0-9_]", "_", _name),
            lambda self, e=_env, c=_charset, f=_form: self.check_row(e, c, f))

if __name__ == "__main__":
    harness.run_tests(globals())

"""The status line with both stamps, whole, in user locales whose long time text is wider than
the design's (ru-RU's 24-hour "23:59:59"): each candidate's text is printed first, and those
wider are kept. The clock stands just before 1 AM (12:58:5x AM in a 12-hour locale, the widest
time of day), so that the stamps are as wide as the window reserved room for: the whole
session runs under libfaketime, the wineserver included."""

import os
import re
import sys
import unittest

sys.path.insert(0, os.path.dirname(__file__))
import test_screen  # noqa: E402
import winharness as h  # noqa: E402

FAKETIME_LIBRARY = "/usr/lib/x86_64-linux-gnu/faketime/libfaketime.so.1"
# User locales whose long time text may be wider than the design's, with the POSIX locale that
# starts wine in each (the test set-up generates them).
LOCALES = [("ar-EG", "ar_EG.UTF-8"), ("ta-IN", "ta_IN.UTF-8"), ("el-GR", "el_GR.ISO-8859-7"),
           ("ko-KR", "ko_KR.UTF-8"), ("ja-JP", "ja_JP.UTF-8"), ("ru-RU", "ru_RU.UTF-8")]
# Wine takes LANG into the prefix at a program's start, but under load a start now and then
# still runs in the locale before: the test starts the program again, up to this many times.
STARTS = 3
session = None


def setUpModule():
    global session
    if not os.path.isfile(FAKETIME_LIBRARY):
        h._fail_setup("%s is missing; scripts/deps.sh windows installs faketime"
                      % FAKETIME_LIBRARY)
    # Each process's clock starts at this time when it starts.
    os.environ.update(LD_PRELOAD=FAKETIME_LIBRARY, FAKETIME="@2026-12-22 00:58:50", TZ="UTC")
    session = h.Session(dpi=96)


def tearDownModule():
    session.close()


class StatusLocales(unittest.TestCase):
    def test_status_whole_in_long_time_locales(self):
        design = session.probe.ask("timetext ru-RU")
        kept = []
        for name, lang in LOCALES:
            answer = session.probe.ask("timetext " + name)
            self.assertTrue(answer["ok"], "wine knows %s" % name)
            wider = answer["width"] > design["width"]
            sys.stderr.write("%s: %r, %d px (%s than the design's %d px)\n" % (
                name, max(answer["texts"], key=len), answer["width"],
                "wider" if wider else "no wider", design["width"]))
            if wider:
                kept.append((name, lang, answer["texts"]))
        self.assertIn("ar-EG", [k[0] for k in kept])
        for name, lang, texts in kept:
            with self.subTest(locale=name):
                # Both stamps in the locale's form: digits aside, as its texts are.
                forms = {re.sub(r"[0-9]", "0", t) for t in texts}
                expected = {"You time is:%s...%s" % (a, b) for a in forms for b in forms}
                for attempt in range(1, STARTS + 1):
                    app = session.start(lang=lang)
                    try:
                        app.activate()
                        h.wait_for(lambda: app.focused()
                                   and app.focused()["hwnd"] == app.entry()["hwnd"],
                                   10, "the entry box focused")
                        statuses = [app.complete_sentence() for _ in range(3)]
                        if re.sub(r"[0-9]", "0", statuses[2]) not in expected:
                            sys.stderr.write("start %d in %s: %r is in another locale's form\n"
                                             % (attempt, name, statuses[2]))
                            continue
                        session.xdotool("mousemove", "0", "0")
                        image = session.screenshot()
                        test_screen.check_status_whole(self, app, image, app.dump(),
                                                       statuses[2])
                        break
                    finally:
                        self.assertEqual(app.close(), 0)
                else:
                    self.fail("%d starts with LANG=%s, none in the %s locale's form"
                              % (STARTS, lang, name))


if __name__ == "__main__":
    h.run_tests(globals())

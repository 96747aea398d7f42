"""The timing message whole across a change to summer time: in ar_EG the long time names the
zone ("EET 11:59:58 م"), and Cairo's summer time name is longer. The program starts seconds
before the change on a faked clock, rows are completed until both stamps carry the summer
time name, and the message's ink is as wide as in a run that started in summer time (a text
too long for its line loses whole words, so its last ink can still be clear of the edge)."""

import glob
import os
import sys
import time
import unittest

sys.path.insert(0, os.path.dirname(__file__))
import harness  # noqa: E402

FAKETIME = sorted(glob.glob("/usr/lib/*/faketime/libfaketime.so.1"))
if not FAKETIME:
    sys.stderr.write("e2e set-up: libfaketime is missing; scripts/deps.sh test installs it\n")
    sys.exit(1)
if not os.path.exists("/usr/share/zoneinfo/Africa/Cairo"):
    sys.stderr.write("e2e set-up: the zone Africa/Cairo is missing; scripts/deps.sh test "
                     "installs tzdata\n")
    sys.exit(1)

# Cairo goes from EET to EEST at midnight between 23 and 24 April 2026 (00:00 is 01:00).
BEFORE_THE_CHANGE = "@2026-04-23 23:59:50"
IN_SUMMER_TIME = "@2026-04-24 01:00:30"
SUMMER, WINTER = "EEST ", "EET "

display = None


def setUpModule():
    global display
    # The program's locale is LC_ALL's (set for each run), whatever else the caller has set.
    display = harness.Display(dpi=96)


def tearDownModule():
    display.close()


def run(start):
    """Starts the program on a clock set to `start` (it runs on from there), completes rows
    until both stamps of the message carry the summer time name; returns every message shown
    and the last one's ink (first and last column) with its box's width, in device pixels."""
    app = harness.Korvella(env={
        "LC_ALL": "ar_EG.UTF-8", "LANG": "ar_EG.UTF-8", "TZ": "Africa/Cairo",
        "LD_PRELOAD": FAKETIME[0], "FAKETIME": start,
        # Under AddressSanitizer its runtime would refuse to start behind a preloaded library;
        # the clock library intercepts no allocation, so the order does not matter here.
        "ASAN_OPTIONS": ":".join(filter(None, [os.environ.get("ASAN_OPTIONS"),
                                               "verify_asan_link_order=0"])),
        # Timers and the event loop keep the real monotonic clock.
        "DONT_FAKE_MONOTONIC": "1"})
    try:
        rect = app.device_rect(app.status_label())
        statuses = []
        completed = 0.0
        for _ in range(40):
            # A stamp a second: two rows completed within one second would show the message
            # it shows already, which no wait can tell from one not yet shown.
            time.sleep(max(0.0, completed + 1.05 - time.monotonic()))
            before = harness.screen_pixels().crop(rect).data
            statuses.append(app.complete_sentence())
            completed = time.monotonic()
            if statuses[-1].count(SUMMER) == 2:
                break
        shot = harness.stable_crop(rect, before, "the new status")
        columns = harness.ink_columns(shot)
        sys.stderr.write("started %s: %r, ink %r in a box %d px wide\n"
                         % (start, statuses[-1], columns, shot.width))
        app.save_screenshot(display, "summer-time-%s.png" % start[1:11])
    finally:
        code = app.close()
    if code != 0:
        raise AssertionError("the program ended with %d" % code)
    return statuses, columns, shot.width


class SummerTime(unittest.TestCase):
    def test_the_message_stays_whole_across_the_change(self):
        summer, (s_first, s_last), s_box = run(IN_SUMMER_TIME)
        across, (a_first, a_last), a_box = run(BEFORE_THE_CHANGE)
        self.assertEqual(summer[-1].count(SUMMER), 2, summer)
        self.assertEqual(across[-1].count(SUMMER), 2, across)
        # The run began in winter time: a row was completed before the change.
        self.assertTrue(any(WINTER in s for s in across), "no stamp before the change: %r"
                        % across)
        self.assertGreaterEqual(a_box - 1 - a_last, 2, "the message's last ink at the edge")
        # The same message (the digits are as wide as each other), the same ink.
        self.assertLessEqual(abs((a_last - a_first) - (s_last - s_first)), 2,
                             "the message across the change is %d px wide, in summer time %d"
                             % (a_last - a_first + 1, s_last - s_first + 1))


if __name__ == "__main__":
    harness.run_tests(globals())

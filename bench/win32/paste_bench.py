"""How long the Windows build's window takes to answer again after a long paste into the entry
box, under wine: the text put on the clipboard, Ctrl+V pressed as a person does, then seconds
until the window answers WM_GETTEXT with the whole text.

Rows of the drill (numbers and full stops) double in size from 16 KB until one takes longer
than the bound (60 s unless given) or 1 MB is reached; then a megabyte of letters, which wine's
edit lays out quickly, for comparison. Each text goes into Korvella's entry box and into the
bare Win32 window's plain edit (bench/win32/BareWindow.cpp), so that what is wine's own edit and
what is ours shows side by side. Where the rows stop short of 1 MB, the growth between the
last two sizes is printed, with the megabyte's time it would give: an extrapolation, said so.

usage: paste_bench.py BUILD_DIR [BOUND_SECONDS]
BUILD_DIR is a Windows build with KORVELLA_TESTS=ON (for the probe)."""

import math
import os
import random
import sys
import time

BUILD = os.path.abspath(sys.argv[1])
BOUND = float(sys.argv[2]) if len(sys.argv) > 2 else 60.0
os.environ.setdefault("KORVELLA_EXE", os.path.join(BUILD, "korvella.exe"))
os.environ.setdefault("KORVELLA_PROBE", os.path.join(BUILD, "tests", "win32", "probe.exe"))
sys.path.insert(0, os.path.join(os.path.dirname(__file__), "..", "..", "tests", "win32"))
import winharness as h  # noqa: E402

MEGABYTE = 1 << 20
EM_SETLIMITTEXT = 0x00C5


def row(size, numbers=random.Random(1)):
    text = []
    length = 0
    while length < size:
        part = "%d." % numbers.randrange(1000)
        text.append(part)
        length += len(part)
    return "".join(text)[:size]


BARE = (os.path.join(BUILD, "bench", "win32", "bench_bare_window.exe"), "Bare v1.0")


def paste(session, size, text, program=(None, h.TITLE)):
    """Seconds from Ctrl+V to the window answering with the whole text; None past the bound."""
    app = session.start(exe=program[0], title=program[1])
    try:
        app.activate()
        entry = app.entry()
        h.wait_for(lambda: app.focused() and app.focused()["hwnd"] == entry["hwnd"], 10,
                   "the entry box focused")
        # A plain edit takes 32 767 characters unless told otherwise; Korvella's entry box has
        # no limit, and the bare edit is given none so that both take the whole text.
        if not session.probe.ask("post %d %d 0 0" % (entry["hwnd"], EM_SETLIMITTEXT))["ok"]:
            raise AssertionError("the edit did not take its limit")
        path = os.path.join(session.tmp, "paste.txt")
        with open(path, "w", encoding="utf-8") as f:
            f.write(text)
        if not session.probe.ask("paste " + path)["ok"]:
            raise AssertionError("the clipboard did not take the text")
        start = time.monotonic()
        app.key("ctrl+v")
        while time.monotonic() - start < BOUND:
            left = BOUND - (time.monotonic() - start)
            try:
                answer = session.probe.ask("text %d" % entry["hwnd"], timeout=max(left, 1))
            except AssertionError:
                return None  # the probe itself waited out the bound
            if answer["ok"] and answer["length"] == size:
                return time.monotonic() - start
            time.sleep(0.02)
        return None
    finally:
        app.kill()


def main():
    session = h.Session(dpi=96)
    try:
        print("paste into the entry box under wine, Ctrl+V to the window answering again "
              "(bound %.0f s):" % BOUND)
        for name, program in (("korvella.exe entry", (None, h.TITLE)), ("bare Win32 edit", BARE)):
            print(name + ":")
            times = []
            size = 16 * 1024
            while size <= MEGABYTE:
                took = paste(session, size, row(size), program)
                if took is None:
                    print("  drill row %8d chars: no answer within %.0f s" % (size, BOUND),
                          flush=True)
                    break
                print("  drill row %8d chars: %8.2f s" % (size, took), flush=True)
                times.append((size, took))
                size *= 2
            if times and times[-1][0] < MEGABYTE and len(times) >= 2:
                (a, ta), (b, tb) = times[-2], times[-1]
                exponent = math.log(tb / ta) / math.log(b / a)
                print("  growth between %d and %d chars: time ~ size^%.2f; at that rate a "
                      "megabyte would take about %.0f s (extrapolated, not measured)"
                      % (a, b, exponent, tb * (MEGABYTE / b) ** exponent))
            letters = ("abcdefghijklmnopqrstuvwxyzABCDEF" * (MEGABYTE // 32))
            took = paste(session, MEGABYTE, letters, program)
            print("  letters   %8d chars: %s" % (MEGABYTE, "%8.2f s" % took if took is not None
                                                  else "no answer within %.0f s" % BOUND))
    finally:
        # A window still laying out a long paste is killed with the session.
        session.close()


if __name__ == "__main__":
    main()

"""Figures for the Windows build under wine, each beside a bare Win32 window with the same kinds
of controls built the same way (bench/win32/BareWindow.cpp):

- the size of each .exe, stripped, and of the installer;
- start to first map: seconds from starting `wine program.exe` to its window's MapNotify on a
  bare Xvfb (no window manager), with the wineserver kept warm, the two programs interleaved,
  with the ratio of the medians and the median of the rounds' ratios;
- keypad digit key to screen: milliseconds from an XTEST key press of KP_1 to the first damage
  of the window's X window (its pixels changing; wine's windows are X windows on the Xvfb), in
  the entry box of Korvella and the bare window's edit; each round times KEYS keys (40 unless
  KORVELLA_BENCH_KEYS says) in each program, each key followed by an untimed BackSpace and
  every repaint left to settle (bench/keyscreen.py), with the median of the rounds' ratios;
- optionally, a Linux build's start to first map on the same Xvfb, for comparison.

Medians with quartiles of RUNS interleaved rounds (20 unless given), after one round that is not
counted; under each ratio, its range with the rounds drawn again (bench/ratio_range.py).

usage: wine_bench.py BUILD_DIR [RUNS] [LINUX_KORVELLA]
BUILD_DIR is a Windows build with KORVELLA_BENCH=ON and KORVELLA_TESTS=ON (for the probe)."""

import glob
import os
import select
import shutil
import statistics
import subprocess
import sys
import tempfile
import time

from Xlib import X, display as xdisplay

BUILD = os.path.abspath(sys.argv[1])
RUNS = int(sys.argv[2]) if len(sys.argv) > 2 else 20
LINUX = sys.argv[3] if len(sys.argv) > 3 else None
KEYS = int(os.environ.get("KORVELLA_BENCH_KEYS", "40"))
os.environ.setdefault("KORVELLA_EXE", os.path.join(BUILD, "korvella.exe"))
os.environ.setdefault("KORVELLA_PROBE", os.path.join(BUILD, "tests", "win32", "probe.exe"))
sys.path.insert(0, os.path.join(os.path.dirname(__file__), "..", "..", "tests", "win32"))
import winharness as h  # noqa: E402

sys.path.insert(0, os.path.join(os.path.dirname(__file__), ".."))
import keyscreen  # noqa: E402
from ratio_range import describe  # noqa: E402

BARE = os.path.join(BUILD, "bench", "win32", "bench_bare_window.exe")
# How long a start may take to map its window before the run fails: a start takes a fraction
# of a second; one that stalls would otherwise hold the benchmark for ever.
MAP_TIMEOUT = 30
PROGRAMS = (("korvella.exe", h.EXE, h.TITLE), ("bare Win32 window", BARE, "Bare v1.0"))


def spread(values):
    q1, median, q3 = statistics.quantiles(values, n=4, method="inclusive")
    return median, q1, q3


def row(name, values, unit_scale=1000.0, unit="ms"):
    median, q1, q3 = spread(values)
    print("  %-22s median %8.1f %s  (quartiles %.1f .. %.1f)" % (
        name, median * unit_scale, unit, q1 * unit_scale, q3 * unit_scale))
    return median


def stripped_size(path):
    folder = tempfile.mkdtemp()
    try:
        copy = os.path.join(folder, os.path.basename(path))
        subprocess.run(["x86_64-w64-mingw32-strip", "-o", copy, path], check=True)
        return os.path.getsize(copy)
    finally:
        shutil.rmtree(folder)


def time_to_map(session, command, title):
    """Seconds from starting `command` to the MapNotify of the window named `title`; the
    process, to be closed by the caller. A window not mapped within MAP_TIMEOUT seconds fails
    the run, its program killed, rather than wait for ever."""
    conn = xdisplay.Display(session.env["DISPLAY"])
    root = conn.screen().root
    root.change_attributes(event_mask=X.SubstructureNotifyMask)
    conn.sync()
    begin = time.perf_counter()
    proc = subprocess.Popen(command, env=session.env, stdout=subprocess.DEVNULL,
                            stderr=subprocess.DEVNULL)
    mapped = None
    while mapped is None:
        left = begin + MAP_TIMEOUT - time.perf_counter()
        if not conn.pending_events() and (
                left <= 0 or not select.select([conn.fileno()], [], [], left)[0]):
            conn.close()
            proc.kill()
            proc.wait()
            raise AssertionError("%s: no window named %r mapped within %d s" % (
                command[-1], title, MAP_TIMEOUT))
        if not conn.pending_events():
            continue  # readable, but not yet a whole event
        event = conn.next_event()
        if event.type == X.MapNotify and not event.override:
            when = time.perf_counter() - begin
            try:
                name = event.window.get_wm_name()
            except Exception:  # noqa: BLE001 - a window gone again is not ours
                name = None
            if name == title:
                mapped = when
    conn.close()
    return mapped, proc


def close(session, proc, title):
    found = session.probe.ask("find " + title)
    if found["hwnd"]:
        session.probe.ask("post %d %d 0 0" % (found["hwnd"], h.WM_CLOSE))
    try:
        proc.wait(20)
    except subprocess.TimeoutExpired:
        proc.kill()
        proc.wait()


def start_figures(session):
    times = {name: [] for name, _, _ in PROGRAMS}
    linux = []
    for round_ in range(RUNS + 1):
        order = PROGRAMS if round_ % 2 == 0 else tuple(reversed(PROGRAMS))
        for name, exe, title in order:
            mapped, proc = time_to_map(session, ["wine", exe], title)
            close(session, proc, title)
            if round_ > 0:
                times[name].append(mapped)
        if LINUX:
            mapped, proc = time_to_map(session, [LINUX], h.TITLE)
            proc.terminate()
            proc.wait()
            if round_ > 0:
                linux.append(mapped)
    print("start to first map under wine (server warm), %d interleaved rounds:" % RUNS)
    medians = {name: row(name, values) for name, values in times.items()}
    print("  ratio korvella / bare: %.2f" % (medians["korvella.exe"] / medians["bare Win32 window"]))
    # Each round starts both programs one after the other: a round's ratio is free of the load
    # that drifts from round to round.
    ratios = [k / b for k, b in zip(times["korvella.exe"], times["bare Win32 window"])]
    median, q1, q3 = spread(ratios)
    print("  median of per-round ratios: %.2f (IQR %.2f-%.2f, %d rounds)" % (
        median, q1, q3, len(ratios)))
    print("  %s" % describe(times["korvella.exe"], times["bare Win32 window"]))
    if linux:
        row("Linux build (Qt)", linux)


def key_figures(session):
    conn = xdisplay.Display(session.env["DISPLAY"])
    digit = keyscreen.keycode(conn, "KP_1")
    backspace = keyscreen.keycode(conn, "BackSpace")
    apps = {}
    for name, exe, title in PROGRAMS:
        app = session.start(exe, title)
        app.activate()
        dump = app.dump()
        edit = app.entry(dump) if exe == h.EXE else [
            c for c in dump["children"] if c["class"] == "Edit" and c["visible"]][0]
        app.click(edit)
        window = conn.create_resource_object("window", int(app.xid))
        apps[name] = (app, edit, keyscreen.Watch(conn, keyscreen.with_descendants(window)))
    rounds = {name: [] for name in apps}
    for round_ in range(RUNS + 1):
        order = list(apps) if round_ % 2 == 0 else list(reversed(list(apps)))
        for name in order:
            app, edit, watch = apps[name]
            app.activate()
            keys = [watch.time_key(digit, backspace) for _ in range(KEYS)]
            if None in keys or session.probe.ask("text %d" % edit["hwnd"])["length"]:
                raise AssertionError("the keys did not all reach the %s's edit" % name)
            if round_ > 0:
                rounds[name].append(keys)
    keyscreen.report(
        {"korvella.exe entry": rounds["korvella.exe"],
         "bare Win32 edit": rounds["bare Win32 window"]},
        "keypad digit key to the window's first damage (XTEST to XDamage), %d interleaved "
        "rounds x %d keys:" % (RUNS, KEYS))
    for app, _, watch in apps.values():
        watch.close()
        app.close()
    conn.close()


def main():
    print("sizes (stripped):")
    for name, exe, _ in PROGRAMS:
        print("  %-22s %8d bytes (%.0f KB)" % (name, stripped_size(exe),
                                               stripped_size(exe) / 1024))
    installers = glob.glob(os.path.join(BUILD, "korvella-*-windows-x64.exe"))
    for installer in installers:
        print("  %-22s %8d bytes (%.0f KB)" % ("installer", os.path.getsize(installer),
                                               os.path.getsize(installer) / 1024))
    if not installers:
        print("  installer: not packed (cpack -G NSIS in %s)" % BUILD)
    session = h.Session(dpi=96)
    try:
        key_figures(session)
        # No window manager for the start figures: a map is then the program's own.
        for server in session._servers[1:]:
            session._stop(server)
        start_figures(session)
    finally:
        session.close()


if __name__ == "__main__":
    main()

"""Keypad digit to screen: the time from a real key event (XTEST, keypad 5 with NumLock on) to
the window's first damage (its pixels changing), for two builds of the program side by side
under one Xvfb. Each round starts each program once, in alternating order, and times KEYS
digits typed into the focused entry box (each followed by a BackSpace, not timed, so that the
text stays short). Figures are medians with the interquartile range.

usage: keystroke_bench.py PROGRAM_A PROGRAM_B [ROUNDS] [KEYS]   (defaults 10 rounds, 40 keys)
KORVELLA_BENCH_NAMES=a,b names the two rows."""

import os
import statistics
import subprocess
import sys
import time

sys.path.insert(0, os.path.join(os.path.dirname(__file__), "..", "tests", "e2e"))
os.environ.setdefault("KORVELLA_BINARY", sys.argv[1])
import harness  # noqa: E402
from Xlib import X, XK, display as xdisplay  # noqa: E402
from Xlib.ext import damage, xtest  # noqa: E402

KP_5 = 84  # evdev keycode + 8 of the keypad's 5
BACKSPACE = 22
NUM_LOCK = 77


def top_level(conn, pid):
    """The program's mapped top-level window."""
    deadline = time.monotonic() + 20
    atom = conn.intern_atom("_NET_WM_PID")
    while time.monotonic() < deadline:
        for child in conn.screen().root.query_tree().children:
            prop = child.get_full_property(atom, X.AnyPropertyType)
            attrs = child.get_attributes()
            if prop and prop.value[0] == pid and attrs.map_state == X.IsViewable:
                return child
        time.sleep(0.02)
    raise RuntimeError("no window of pid %d" % pid)


def drain(conn):
    while conn.pending_events():
        conn.next_event()


def wait_damage(conn, timeout=2.0):
    deadline = time.monotonic() + timeout
    while time.monotonic() < deadline:
        while conn.pending_events():
            if conn.next_event().type == conn.extension_event["DamageNotify"]:
                return time.perf_counter()
        time.sleep(0.0002)
    return None


def key(conn, code):
    xtest.fake_input(conn, X.KeyPress, code)
    xtest.fake_input(conn, X.KeyRelease, code)
    conn.flush()


def measure(binary, keys):
    conn = xdisplay.Display()
    conn.damage_query_version()  # a client must say which version it speaks before using it
    proc = subprocess.Popen([binary], stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL,
                            env=dict(os.environ, QT_QPA_PLATFORM="xcb"))
    try:
        window = top_level(conn, proc.pid)
        window.set_input_focus(X.RevertToParent, X.CurrentTime)
        conn.sync()
        time.sleep(0.5)  # the first sentence and the focus rule settle
        handle = window.damage_create(damage.DamageReportNonEmpty)
        samples = []
        for _ in range(keys):
            drain(conn)
            conn.damage_subtract(handle)
            conn.sync()
            drain(conn)
            begin = time.perf_counter()
            key(conn, KP_5)
            shown = wait_damage(conn)
            if shown is not None:
                samples.append((shown - begin) * 1000)
            time.sleep(0.01)
            # A report comes only as the damage goes from none to some: clear it first.
            conn.damage_subtract(handle)
            conn.sync()
            drain(conn)
            key(conn, BACKSPACE)
            wait_damage(conn)
            time.sleep(0.01)
        return samples
    finally:
        proc.terminate()
        proc.wait()
        conn.close()


def main():
    a, b = sys.argv[1:3]
    rounds = int(sys.argv[3]) if len(sys.argv) > 3 else 10
    keys = int(sys.argv[4]) if len(sys.argv) > 4 else 40
    names = os.environ.get("KORVELLA_BENCH_NAMES", "a,b").split(",")
    programs = tuple(zip(names, (a, b)))
    screen = harness.Display(dpi=96)
    try:
        conn = xdisplay.Display()
        # NumLock on, so that the keypad types digits.
        if not conn.get_keyboard_control().led_mask & 2:
            key(conn, NUM_LOCK)
        conn.close()
        results = {name: [] for name, _ in programs}
        for round_number in range(rounds):
            order = programs if round_number % 2 == 0 else programs[::-1]
            for name, binary in order:
                results[name].extend(measure(binary, keys))
        print("keypad digit to the window's first damage, ms; %d rounds x %d keys each, "
              "interleaved, one Xvfb" % (rounds, keys))
        for name, samples in results.items():
            q1, median, q3 = statistics.quantiles(samples, n=4, method="inclusive")
            print("%-8s median %.3f, IQR %.3f-%.3f, min %.3f, max %.3f (%d keys shown)"
                  % (name, median, q1, q3, min(samples), max(samples), len(samples)))
        (n1, s1), (n2, s2) = results.items()
        print("ratio of medians %s / %s: %.3f" % (n1, n2, statistics.median(s1) /
                                                  statistics.median(s2)))
    finally:
        screen.close()


if __name__ == "__main__":
    main()

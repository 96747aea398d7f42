"""Keypad digit to screen: the time from a real key event (XTEST, keypad 5 with NumLock on) to
the window's first damage (its pixels changing), for two builds of the program side by side
under one Xvfb. Each round starts each program once, in alternating order, and times KEYS
digits typed into the focused entry box, each followed by a BackSpace, not timed, so that the
text stays short; every key waits for the window's repaint to settle (bench/keyscreen.py).
Figures are medians with the interquartile range, the median of the rounds' ratios, and the
ratio's range with the rounds drawn again (bench/ratio_range.py).

usage: keystroke_bench.py PROGRAM_A PROGRAM_B [ROUNDS] [KEYS]   (defaults 10 rounds, 40 keys)
KORVELLA_BENCH_NAMES=a,b names the two rows."""

import os
import subprocess
import sys
import time

sys.path.insert(0, os.path.join(os.path.dirname(__file__), "..", "tests", "e2e"))
os.environ.setdefault("KORVELLA_BINARY", sys.argv[1])
import harness  # noqa: E402
from Xlib import X, display as xdisplay  # noqa: E402

import keyscreen  # noqa: E402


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


def measure(binary, keys):
    """One start of `binary`: the milliseconds of `keys` keypad digits, each to the screen."""
    conn = xdisplay.Display()
    proc = subprocess.Popen([binary], stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL,
                            env=dict(os.environ, QT_QPA_PLATFORM="xcb"))
    try:
        window = top_level(conn, proc.pid)
        window.set_input_focus(X.RevertToParent, X.CurrentTime)
        conn.sync()
        watch = keyscreen.Watch(conn, keyscreen.with_descendants(window))
        digit = keyscreen.keycode(conn, "KP_5")
        backspace = keyscreen.keycode(conn, "BackSpace")
        # The first sentence and the focus rule settle; one key untimed warms the paint path.
        time.sleep(0.5)
        watch.time_key(digit, backspace)
        samples = [watch.time_key(digit, backspace) for _ in range(keys)]
        missed = samples.count(None)
        if missed:
            raise RuntimeError("%s drew nothing for %d of %d keys" % (binary, missed, keys))
        watch.close()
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
            keyscreen.press(conn, keyscreen.keycode(conn, "Num_Lock"))
        conn.close()
        figures = {name: [] for name, _ in programs}
        for round_number in range(rounds):
            order = programs if round_number % 2 == 0 else programs[::-1]
            for name, binary in order:
                figures[name].append(measure(binary, keys))
        keyscreen.report(figures, "keypad digit to the window's first damage; %d rounds x %d keys "
                         "each, the programs interleaved round by round, one Xvfb"
                         % (rounds, keys))
    finally:
        screen.close()


if __name__ == "__main__":
    main()

"""Key to screen under X, shared by the Linux and the Windows (wine) benchmarks: the time from an
XTEST key press to the first damage (pixels changing) of a program's window, read with the
Damage extension, and the figures printed from many such keys.

Every damage the window takes is reported (raw rectangles), and a key is pressed only once the
window has been quiet for QUIET seconds, so that no key overlaps the previous key's repaint and
no late repaint of one is counted as the next. The waiting blocks on the X connection's socket,
so a damage is stamped as soon as it arrives rather than at a polling step."""

import select
import statistics
import time

from Xlib import X, XK
from Xlib.ext import damage, xtest

from ratio_range import describe

# Long enough to cover a repaint's burst of damage, short enough that the cycle of a digit and
# its BackSpace stays well inside a caret's blink (about half a second), which typing restarts:
# a blink's damage then never falls into a timed key.
QUIET = 0.03


def keycode(conn, keysym_name):
    return conn.keysym_to_keycode(XK.string_to_keysym(keysym_name))


def press(conn, code):
    xtest.fake_input(conn, X.KeyPress, code)
    xtest.fake_input(conn, X.KeyRelease, code)
    conn.flush()


def with_descendants(window):
    """`window` and every window under it: a toolkit may paint into a child X window."""
    found = [window]
    for child in window.query_tree().children:
        found.extend(with_descendants(child))
    return found


class Watch:
    """The damage of `windows` (X window objects on `conn`), as it arrives; the damage of other
    windows watched on the same connection is passed over."""

    def __init__(self, conn, windows):
        conn.damage_query_version()  # a client must say which version it speaks first
        self.conn = conn
        self.notify = conn.extension_event["DamageNotify"]
        self.handles = [w.damage_create(damage.DamageReportRawRectangles) for w in windows]
        self.ids = {w.id for w in windows}
        conn.sync()

    def close(self):
        for handle in self.handles:
            self.conn.damage_destroy(handle)
        self.conn.sync()

    def next_damage(self, deadline):
        """perf_counter() when the next damage arrived; None if none came before `deadline`."""
        while True:
            while self.conn.pending_events():
                event = self.conn.next_event()
                if event.type == self.notify and event.drawable.id in self.ids:
                    return time.perf_counter()
            left = deadline - time.perf_counter()
            if left <= 0:
                return None
            select.select([self.conn.fileno()], [], [], left)

    def settle(self, limit=5.0):
        """Waits until no damage has come for QUIET seconds (at most `limit` seconds)."""
        give_up = time.perf_counter() + limit
        while self.next_damage(min(time.perf_counter() + QUIET, give_up)) is not None:
            if time.perf_counter() > give_up:
                raise RuntimeError("the window kept repainting for %.0f s" % limit)

    def time_key(self, code, undo_code, timeout=5.0):
        """Milliseconds from pressing `code` to the window's first damage, or None when nothing
        was drawn within `timeout`. `undo_code` is pressed afterwards, untimed, so that the
        text stays as it was; each key's repaint settles before the next key."""
        self.settle()
        begin = time.perf_counter()
        press(self.conn, code)
        shown = self.next_damage(begin + timeout)
        self.settle()
        press(self.conn, undo_code)
        self.settle()
        return None if shown is None else (shown - begin) * 1000


def quartiles(values):
    return statistics.quantiles(values, n=4, method="inclusive")


def report(rounds, title):
    """Prints the figures of `rounds`: {name: [[ms of each key] of each round]} for exactly two
    names, the program first and the bare one second. Returns the ratio of the medians."""
    print(title)
    for name, per_round in rounds.items():
        samples = [ms for keys in per_round for ms in keys]
        q1, median, q3 = quartiles(samples)
        print("  %-20s median %.3f ms, IQR %.3f-%.3f, min %.3f, max %.3f (%d keys)"
              % (name, median, q1, q3, min(samples), max(samples), len(samples)))
    (first, a), (second, b) = rounds.items()
    ratio = (statistics.median([ms for keys in a for ms in keys])
             / statistics.median([ms for keys in b for ms in keys]))
    print("  ratio of medians %s / %s: %.3f" % (first, second, ratio))
    if len(a) > 1:
        print("  %s" % describe(a, b))
    paired = [statistics.median(x) / statistics.median(y) for x, y in zip(a, b) if x and y]
    if len(paired) > 1:
        q1, median, q3 = quartiles(paired)
        print("  median of per-round ratios: %.3f (IQR %.3f-%.3f, %d rounds)"
              % (median, q1, q3, len(paired)))
    return ratio

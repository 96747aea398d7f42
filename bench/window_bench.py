"""Start-up time and idle memory of Korvella against a bare Qt window with the same kinds of
widgets, side by side under one Xvfb; then the completion benchmark in a shown window.

Each round starts both programs one after the other, in alternating order, after one round
that is not counted (it fills the page cache). Figures are medians with the interquartile
range and the extremes, and the median of each round's difference, which drifts in the
machine's load do not move; the start-up ratio's range with the rounds drawn again
(bench/ratio_range.py) shows how far this machine's noise moves it.

usage: window_bench.py KORVELLA BARE_WINDOW COMPLETION_BENCH [RUNS]   (RUNS defaults to 30)
KORVELLA_BENCH_NAMES=old,new renames the two rows, to compare two builds of the program."""

import os
import statistics
import subprocess
import sys
import time

sys.path.insert(0, os.path.join(os.path.dirname(__file__), "..", "tests", "e2e"))
os.environ.setdefault("KORVELLA_BINARY", sys.argv[1])
import harness  # noqa: E402
from ratio_range import describe  # noqa: E402
from Xlib import X, display as xdisplay  # noqa: E402


def start_and_measure(binary):
    """Seconds from exec to the first top-level window mapped, and RSS after 1 s idle."""
    conn = xdisplay.Display()
    root = conn.screen().root
    root.change_attributes(event_mask=X.SubstructureNotifyMask)
    conn.sync()
    begin = time.perf_counter()
    proc = subprocess.Popen([binary], stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL,
                            env=dict(os.environ, QT_QPA_PLATFORM="xcb"))
    mapped = None
    while mapped is None:
        event = conn.next_event()
        if event.type == X.MapNotify and not event.override:
            mapped = time.perf_counter() - begin
    conn.close()
    time.sleep(1.0)
    with open("/proc/%d/status" % proc.pid) as status:
        rss = next(int(line.split()[1]) for line in status if line.startswith("VmRSS:"))
    proc.terminate()
    proc.wait()
    return mapped, rss


def spread(values):
    """Median, quartiles and extremes of at least two values."""
    q1, median, q3 = statistics.quantiles(values, n=4, method="inclusive")
    return median, q1, q3, min(values), max(values)


def main():
    korvella, bare, completion = sys.argv[1:4]
    runs = int(sys.argv[4]) if len(sys.argv) > 4 else 30
    programs = (("korvella", korvella), ("bare Qt window", bare))
    if os.environ.get("KORVELLA_BENCH_NAMES"):  # e.g. "old,new" to compare two builds
        programs = tuple(zip(os.environ["KORVELLA_BENCH_NAMES"].split(","), (korvella, bare)))
    screen = harness.Display(dpi=96)
    try:
        for _, binary in programs:
            start_and_measure(binary)
        results = {name: ([], []) for name, _ in programs}
        for round_number in range(runs):  # interleaved, so that both see the same machine
            order = programs if round_number % 2 == 0 else programs[::-1]
            for name, binary in order:
                seconds, rss = start_and_measure(binary)
                results[name][0].append(seconds * 1000)
                results[name][1].append(rss)
        print("start-up to the first window mapped, and idle RSS after 1 s; %d interleaved "
              "runs each, one Xvfb" % runs)
        for name, (ms, kib) in results.items():
            print("%-15s start-up ms: median %.1f, IQR %.1f-%.1f, min %.1f, max %.1f"
                  % ((name,) + spread(ms)))
            print("%-15s idle RSS KiB: median %d, IQR %d-%d, min %d, max %d"
                  % ((name,) + tuple(int(v) for v in spread(kib))))
        (first, (kt, km)), (second, (bt, bm)) = results.items()
        differences = [k - b for k, b in zip(kt, bt)]
        print("%s - %s, per round, ms: median %+.1f, IQR %+.1f to %+.1f, min %+.1f, max %+.1f"
              % ((first, second) + spread(differences)))
        print("ratio of medians %s / %s: start-up %.3f, memory %.3f"
              % (first, second, statistics.median(kt) / statistics.median(bt),
                 statistics.median(km) / statistics.median(bm)))
        print("  start-up, %s" % describe(kt, bt))
        env = dict(os.environ, QT_QPA_PLATFORM="xcb")
        subprocess.run([completion], check=True, env=env)
    finally:
        screen.close()


if __name__ == "__main__":
    main()

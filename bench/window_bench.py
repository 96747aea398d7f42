"""Start-up time and idle memory of Korvella against a bare Qt window with the same kinds of
widgets, side by side under one Xvfb; then the completion benchmark in a shown window.

usage: window_bench.py KORVELLA BARE_WINDOW COMPLETION_BENCH [RUNS]"""

import os
import statistics
import subprocess
import sys
import time

sys.path.insert(0, os.path.join(os.path.dirname(__file__), "..", "tests", "e2e"))
os.environ.setdefault("KORVELLA_BINARY", sys.argv[1])
import harness  # noqa: E402
from Xlib import X, display as xdisplay  # noqa: E402


def start_and_measure(binary):
    """Seconds from exec to the first top-level window mapped, and RSS after 1 s idle."""
    conn = xdisplay.Display()
    root = conn.screen().root
    root.change_attributes(event_mask=X.SubstructureNotifyMask)
    conn.sync()
    begin = time.perf_counter()
    proc = subprocess.Popen([binary], stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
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


def main():
    korvella, bare, completion = sys.argv[1:4]
    runs = int(sys.argv[4]) if len(sys.argv) > 4 else 15
    screen = harness.Display(dpi=96)
    try:
        results = {"korvella": ([], []), "bare Qt window": ([], [])}
        for _ in range(runs):  # interleaved, so that both see the same machine
            for name, binary in (("korvella", korvella), ("bare Qt window", bare)):
                seconds, rss = start_and_measure(binary)
                results[name][0].append(seconds * 1000)
                results[name][1].append(rss)
        medians = {name: (statistics.median(t), statistics.median(m))
                   for name, (t, m) in results.items()}
        for name, (ms, kib) in medians.items():
            print("%-15s start-up to first window: median %.1f ms; idle RSS: median %d KiB "
                  "(%d runs)" % (name, ms, kib, runs))
        (kt, km), (bt, bm) = medians["korvella"], medians["bare Qt window"]
        print("ratio korvella / bare: start-up %.3f, memory %.3f" % (kt / bt, km / bm))
        env = dict(os.environ, QT_QPA_PLATFORM="xcb")
        subprocess.run([completion], check=True, env=env)
    finally:
        screen.close()


if __name__ == "__main__":
    main()

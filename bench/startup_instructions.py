"""Instructions a Qt program executes from its launch to one second after its first window maps,
counted by callgrind: a figure that the machine's load does not move, to compare Korvella's
start with the bare Qt window's. Each program runs once under its own Xvfb with a session bus
and the accessibility bus, as the window benchmark starts them; it ends with SIGTERM, on which
callgrind writes its counts. With TOP=N in the environment the N costliest functions of each
(inclusive) are listed too; with KEEP=DIR callgrind's output files stay in DIR.

usage: startup_instructions.py PROGRAM [OTHER_PROGRAM ...]"""

import os
import re
import signal
import subprocess
import sys
import tempfile
import time

sys.path.insert(0, os.path.join(os.path.dirname(__file__), "..", "tests", "e2e"))
os.environ.setdefault("KORVELLA_BINARY", sys.argv[1] if len(sys.argv) > 1 else "")
import harness  # noqa: E402
from Xlib import X, display as xdisplay  # noqa: E402

TOTALS = re.compile(r"^(?:summary|totals): (\d+)", re.MULTILINE)


def count(binary, tmp):
    """Instructions `binary` executed, and the path of callgrind's output."""
    out = os.path.join(tmp, "callgrind.%s.out" % os.path.basename(binary))
    conn = xdisplay.Display()
    conn.screen().root.change_attributes(event_mask=X.SubstructureNotifyMask)
    conn.sync()
    proc = subprocess.Popen(["valgrind", "--tool=callgrind", "--callgrind-out-file=" + out,
                             binary], stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL,
                            env=dict(os.environ, QT_QPA_PLATFORM="xcb"))
    deadline = time.monotonic() + 120
    mapped = False
    while not mapped and time.monotonic() < deadline:
        while conn.pending_events():
            event = conn.next_event()
            if event.type == X.MapNotify and not event.override:
                mapped = True
        if not mapped:
            time.sleep(0.01)
    conn.close()
    if not mapped:
        proc.kill()
        proc.wait()
        sys.exit("%s mapped no window within 120 s under callgrind" % binary)
    time.sleep(1.0)
    proc.send_signal(signal.SIGTERM)
    proc.wait()
    with open(out) as data:
        totals = TOTALS.findall(data.read())
    if not totals:
        sys.exit("callgrind wrote no totals for %s" % binary)
    return int(totals[-1]), out


def main():
    programs = sys.argv[1:]
    if not programs:
        sys.exit(__doc__)
    top = int(os.environ.get("TOP", "0"))
    screen = harness.Display(dpi=96)
    try:
        with tempfile.TemporaryDirectory(prefix="korvella-callgrind-") as scratch:
            tmp = os.environ.get("KEEP") or scratch
            print("instructions from launch to 1 s after the first window mapped (callgrind)")
            counts = []
            for binary in programs:
                instructions, out = count(binary, tmp)
                counts.append(instructions)
                print("%-40s %8.2f M" % (binary, instructions / 1e6))
                if top:
                    listing = subprocess.run(
                        ["callgrind_annotate", "--inclusive=yes", "--threshold=100", out],
                        stdout=subprocess.PIPE, stderr=subprocess.DEVNULL, text=True).stdout
                    lines = [line for line in listing.splitlines() if re.match(r"^\s*[\d,]+ ", line)]
                    print("\n".join(lines[:top]))
            for binary, instructions in zip(programs[1:], counts[1:]):
                print("%s / %s: %.3f" % (programs[0], binary, counts[0] / instructions))
    finally:
        screen.close()


if __name__ == "__main__":
    main()

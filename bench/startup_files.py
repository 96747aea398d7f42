"""Lists what a Qt program touches before its first window maps: the Qt plugins whose metadata
it reads, the plugins and libraries it loads, every shared library and every other file it
opens. Runs each program once under strace (openat, and the QT_DEBUG_PLUGINS messages on
stderr, both time-stamped) under its own Xvfb with a session bus and the accessibility bus, as
the window benchmark does; LD_DEBUG=files tells how each library came in. With two programs it
also lists what each touches that the other does not.

usage: startup_files.py PROGRAM [OTHER_PROGRAM]"""

import collections
import glob
import os
import re
import shutil
import signal
import subprocess
import sys
import tempfile
import time

sys.path.insert(0, os.path.join(os.path.dirname(__file__), "..", "tests", "e2e"))
os.environ.setdefault("KORVELLA_BINARY", sys.argv[1] if len(sys.argv) > 1 else "")
import harness  # noqa: E402
from Xlib import X, display as xdisplay  # noqa: E402

# 1700000000.123456 openat(AT_FDCWD, "/usr/lib/x.so", O_RDONLY|O_CLOEXEC) = 3
OPENAT = re.compile(r'^(\d+\.\d+) openat\([^,]+, "((?:[^"\\]|\\.)*)", ([A-Z_|]+)[^)]*\) = (-?\d+)')
WRITE = re.compile(r'^(\d+\.\d+) write\(2, "((?:[^"\\]|\\.)*)"')
LOOKING_AT = re.compile(r'qt\.core\.plugin\.factoryloader: looking at \\"([^"\\]+)\\"')
LOADED = re.compile(r'qt\.core\.library: \\"([^"\\]+)\\" loaded library')
LD_FILE = re.compile(r'file=(\S+) \[\d+\];\s+(needed by|dynamically loaded by) (\S+)')


def trace(binary, tmp):
    """What `binary` touches up to its first top-level window's MapNotify."""
    log = os.path.join(tmp, "strace")
    ld_log = os.path.join(tmp, "ld")
    env = dict(os.environ, QT_QPA_PLATFORM="xcb", QT_DEBUG_PLUGINS="1")
    conn = xdisplay.Display()
    conn.screen().root.change_attributes(event_mask=X.SubstructureNotifyMask)
    conn.sync()
    proc = subprocess.Popen(
        # LD_DEBUG for the program only: strace itself would hang under it.
        ["strace", "-f", "-ff", "-ttt", "-s", "4096", "-e", "trace=openat,write", "-o", log,
         "-E", "LD_DEBUG=files", "-E", "LD_DEBUG_OUTPUT=" + ld_log, binary],
        env=env, stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
    while True:
        event = conn.next_event()
        if event.type == X.MapNotify and not event.override:
            mapped = time.time()
            break
    conn.close()
    time.sleep(0.5)
    # strace outlives a SIGTERM of its own while the program runs: end the program.
    with open("/proc/%d/task/%d/children" % (proc.pid, proc.pid)) as children:
        for pid in children.read().split():
            os.kill(int(pid), signal.SIGTERM)
    proc.wait()

    scanned, loaded, files, dirs = [], [], [], []
    for path in sorted(glob.glob(log + ".*")):
        with open(path, errors="replace") as f:
            for line in f:
                match = OPENAT.match(line)
                if match and float(match.group(1)) <= mapped and int(match.group(4)) >= 0:
                    name = match.group(2)
                    (dirs if "O_DIRECTORY" in match.group(3) else files).append(name)
                    continue
                match = WRITE.match(line)
                if match and float(match.group(1)) <= mapped:
                    scanned += LOOKING_AT.findall(match.group(2))
                    loaded += LOADED.findall(match.group(2))
    how = {}
    for path in glob.glob(ld_log + ".*"):
        with open(path, errors="replace") as f:
            for line in f:
                match = LD_FILE.search(line)
                if match:
                    how.setdefault(os.path.basename(match.group(1)),
                                   "%s %s" % (match.group(2), os.path.basename(match.group(3))))
    unique = lambda items: list(collections.OrderedDict.fromkeys(items))  # noqa: E731
    libraries = unique(f for f in files if re.search(r"\.so(\.[\d.]+)?$", f))
    others = unique(f for f in files if f not in libraries and not f.startswith(tmp))
    return {"Qt plugins whose metadata was read": unique(scanned),
            "Qt plugins and libraries loaded by Qt": unique(loaded),
            "shared libraries opened": [
                "%s  (%s)" % (lib, how.get(os.path.basename(lib), "opened, not loaded"))
                for lib in libraries],
            "other files opened": others,
            "directories read": unique(dirs)}


def main():
    if len(sys.argv) not in (2, 3):
        sys.exit(__doc__)
    if shutil.which("strace") is None:
        sys.exit("startup_files.py needs strace")
    screen = harness.Display(dpi=96)
    results = {}
    try:
        for binary in sys.argv[1:]:
            tmp = tempfile.mkdtemp(prefix="korvella-trace-")
            try:
                results[binary] = trace(binary, tmp)
            finally:
                shutil.rmtree(tmp, ignore_errors=True)
    finally:
        screen.close()
    for binary, sections in results.items():
        print("== %s, up to its window's map ==" % binary)
        for title, items in sections.items():
            print("-- %s (%d)" % (title, len(items)))
            for item in items:
                print("   " + item)
    if len(results) == 2:
        (first, a), (second, b) = results.items()
        strip = lambda item: item.split("  (")[0]  # noqa: E731
        for one, other, name, other_name in ((a, b, first, second), (b, a, second, first)):
            print("== touched by %s and not by %s ==" % (name, other_name))
            for title in one:
                theirs = {strip(item) for item in other[title]}
                for item in one[title]:
                    if strip(item) not in theirs:
                        print("   [%s] %s" % (title, item))


if __name__ == "__main__":
    main()

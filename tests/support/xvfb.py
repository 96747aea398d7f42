"""An Xvfb of the tests' own. KORVELLA_TEST_DISPLAYS ("100-199", or one number) keeps it to the
display numbers a machine has free for tests; without it Xvfb takes the first free number
itself. Shared by the Linux and the Windows (wine) harnesses."""

import os
import re
import subprocess
import time


def start(arguments, fail):
    """Starts `Xvfb` with `arguments` (screen, dpi, ...) on a display of its own; returns the
    process and the display's name (":N"). `fail(message)` reports a set-up that cannot work."""
    wanted = os.environ.get("KORVELLA_TEST_DISPLAYS", "").strip()
    if not wanted:
        numbers = [None]
    else:
        m = re.fullmatch(r"(\d+)(?:-(\d+))?", wanted)
        if m is None:
            fail("KORVELLA_TEST_DISPLAYS must be N or N-M (got %r)" % wanted)
        numbers = range(int(m.group(1)), int(m.group(2) or m.group(1)) + 1)
    for number in numbers:
        started = _start_on(number, arguments)
        if started is not None:
            return started
    fail("no free display in %s" % wanted if wanted else "Xvfb did not start")


def _start_on(number, arguments):
    """Xvfb on display `number` (None: any free one) and its name; None when it did not start
    (that number is taken)."""
    read_fd, write_fd = os.pipe()
    command = ["Xvfb"] + ([":%d" % number] if number is not None else []) + [
        "-displayfd", str(write_fd)] + list(arguments)
    xvfb = subprocess.Popen(command, pass_fds=(write_fd,), stdout=subprocess.DEVNULL,
                            stderr=subprocess.DEVNULL)
    os.close(write_fd)
    written = b""
    deadline = time.monotonic() + 20
    while not written.endswith(b"\n") and time.monotonic() < deadline:
        chunk = os.read(read_fd, 16)
        if not chunk:
            break
        written += chunk
    os.close(read_fd)
    if written.strip():
        return xvfb, ":" + written.decode().strip()
    if xvfb.poll() is None:
        xvfb.kill()
    xvfb.wait()
    return None

"""Runs the real program under its own Xvfb and session bus, types with real key events and
reads the window back through the accessibility tree, as a screen reader would."""

import os
import re
import shutil
import subprocess
import sys
import tempfile
import time

BINARY = os.environ.get("KORVELLA_BINARY", "")


def _fail_setup(message):
    sys.stderr.write("e2e set-up: %s\n" % message)
    sys.exit(1)


for tool in ("Xvfb", "xdotool", "dbus-daemon", "import", "convert", "xrdb", "weston"):
    if shutil.which(tool) is None:
        _fail_setup("%s is missing; scripts/deps.sh test installs it" % tool)
if not BINARY or not os.access(BINARY, os.X_OK):
    _fail_setup("KORVELLA_BINARY must name the built program (got %r)" % BINARY)

AT_SPI_LAUNCHER = "/usr/libexec/at-spi-bus-launcher"


class Display:
    """An Xvfb on a display number it picks itself (or, with wayland=True, a headless weston
    compositor), a session bus and the AT-SPI bus."""

    def __init__(self, dpi=96, wayland=False):
        self.dpi = dpi
        self.wayland = wayland
        self._procs = []
        self.tmp = tempfile.mkdtemp(prefix="korvella-e2e-")
        os.environ["XDG_RUNTIME_DIR"] = self.tmp
        os.chmod(self.tmp, 0o700)
        if wayland:
            self._start_weston()
        else:
            self._start_xvfb()
        bus = subprocess.Popen(["dbus-daemon", "--session", "--nofork", "--print-address=1"],
                               stdout=subprocess.PIPE, stderr=subprocess.DEVNULL)
        self._procs.append(bus)
        address = bus.stdout.readline().decode().strip()
        if not address:
            self.close()
            _fail_setup("the session bus did not start")
        os.environ["DBUS_SESSION_BUS_ADDRESS"] = address
        if os.path.exists(AT_SPI_LAUNCHER):
            self._procs.append(subprocess.Popen([AT_SPI_LAUNCHER, "--launch-immediately"],
                                                stdout=subprocess.DEVNULL,
                                                stderr=subprocess.DEVNULL))
        time.sleep(1.0)

    def _start_weston(self):
        socket = "wayland-korvella-%d" % os.getpid()
        log = open(os.path.join(self.tmp, "weston.log"), "w")
        self._procs.append(subprocess.Popen(
            ["weston", "--backend=headless-backend.so", "--socket=" + socket, "--idle-time=0"],
            stdout=log, stderr=log))
        wait_for(lambda: os.path.exists(os.path.join(self.tmp, socket)), 20, "weston's socket")
        os.environ.pop("DISPLAY", None)
        os.environ["WAYLAND_DISPLAY"] = socket

    def _start_xvfb(self):
        read_fd, write_fd = os.pipe()
        xvfb = subprocess.Popen(
            ["Xvfb", "-displayfd", str(write_fd), "-screen", "0", "1024x768x24",
             "-nolisten", "tcp", "-dpi", str(self.dpi), "-noreset"],
            pass_fds=(write_fd,), stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
        os.close(write_fd)
        self._procs.append(xvfb)
        number = b""
        deadline = time.time() + 20
        while not number.endswith(b"\n") and time.time() < deadline:
            chunk = os.read(read_fd, 16)
            if not chunk:
                break
            number += chunk
        os.close(read_fd)
        if not number.strip():
            self.close()
            _fail_setup("Xvfb did not start")
        os.environ["DISPLAY"] = ":" + number.decode().strip()
        os.environ.pop("WAYLAND_DISPLAY", None)
        if self.dpi != 96:
            subprocess.run(["xrdb", "-nocpp", "-merge"], input=b"Xft.dpi: %d\n" % self.dpi,
                           check=True)

    def close(self):
        for proc in reversed(self._procs):
            if proc.poll() is None:
                proc.terminate()
                try:
                    proc.wait(5)
                except subprocess.TimeoutExpired:
                    proc.kill()
        shutil.rmtree(self.tmp, ignore_errors=True)

    def screenshot(self, path):
        subprocess.run(["import", "-window", "root", path], check=True)


def wait_for(predicate, timeout=10.0, what="condition"):
    deadline = time.time() + timeout
    last = None
    while time.time() < deadline:
        try:
            last = predicate()
            if last:
                return last
        except Exception as error:  # the tree may be rebuilding
            last = error
        time.sleep(0.05)
    raise AssertionError("timed out waiting for %s (last: %r)" % (what, last))


def xdotool(*args):
    return subprocess.run(["xdotool", *args], check=True, capture_output=True,
                          text=True).stdout.strip()


KEYPAD = {str(d): "KP_%d" % d for d in range(10)}
KEYPAD["."] = "KP_Decimal"


class Korvella:
    """One run of the program, reached through its accessibility tree."""

    def __init__(self, env=None):
        import pyatspi  # needs the session bus of Display
        self.pyatspi = pyatspi
        environment = dict(os.environ, QT_LINUX_ACCESSIBILITY_ALWAYS_ON="1",
                           QT_QPA_PLATFORM=os.environ.get("KORVELLA_QPA", "xcb"))
        environment.update(env or {})
        self.proc = subprocess.Popen([BINARY], env=environment, stdout=subprocess.DEVNULL,
                                     stderr=subprocess.DEVNULL)
        self.window_id = None
        if "DISPLAY" in os.environ:
            self.window_id = wait_for(self._find_window, 20, "the Korvella window")
        self.app = wait_for(self._find_app, 20, "korvella on the accessibility bus")
        if self.window_id:
            self.focus()

    def _find_window(self):
        out = subprocess.run(["xdotool", "search", "--onlyvisible", "--pid", str(self.proc.pid),
                              "--name", "^Korvella v1.0$"], capture_output=True, text=True).stdout
        return out.split()[0] if out.split() else None

    def _find_app(self):
        for app in self.pyatspi.Registry.getDesktop(0):
            if app is not None and app.get_process_id() == self.proc.pid:
                return app
        return None

    def focus(self):
        # No window manager: give the window the keyboard focus directly.
        xdotool("windowfocus", "--sync", self.window_id)
        wait_for(self.entry_state_focused, 10, "the entry box to take the focus")

    def close(self):
        """Closes the window as a window manager's close button does; returns the exit code.

        Under heavy load a sanitizer build has been seen to let the first close request go by
        (about one run in thirty); like a user clicking again, the request is repeated every
        5 s, for 30 s at most, before the program is killed."""
        if self.proc.poll() is None and self.window_id is None:
            self.proc.terminate()
            self.proc.wait(10)
        for _ in range(6):
            if self.proc.poll() is not None:
                break
            self._send_delete_window()
            try:
                self.proc.wait(5)
            except subprocess.TimeoutExpired:
                continue
        if self.proc.poll() is None:
            self.proc.kill()
            self.proc.wait()
        return self.proc.returncode

    def _send_delete_window(self):
        from Xlib import X, display as xdisplay, protocol
        conn = xdisplay.Display()
        window = conn.create_resource_object("window", int(self.window_id))
        protocols = conn.intern_atom("WM_PROTOCOLS")
        delete = conn.intern_atom("WM_DELETE_WINDOW")
        window.send_event(protocol.event.ClientMessage(
            window=window, client_type=protocols, data=(32, [delete, X.CurrentTime, 0, 0, 0])),
            event_mask=X.NoEventMask)
        conn.flush()
        conn.close()

    # ---- reading the tree ----

    def walk(self, node=None):
        node = node or self.app
        yield node
        for child in node:
            if child is not None:
                yield from self.walk(child)

    def find_role(self, role, name=None):
        for node in self.walk():
            if node.getRoleName() == role and (name is None or node.name == name):
                return node
        return None

    def all_role(self, role):
        return [n for n in self.walk() if n.getRoleName() == role]

    def text_of(self, node):
        text = node.queryText()
        return text.getText(0, text.characterCount)

    def extents(self, node):
        e = node.queryComponent().getExtents(self.pyatspi.DESKTOP_COORDS)
        return (e.x, e.y, e.width, e.height)

    def window_node(self):
        """The top-level window's node in the accessibility tree."""
        return self.find_role("frame", "Korvella v1.0")

    def page_list(self):
        return self.find_role("page tab list")

    def entry(self):
        return self.find_role("text", "Введите предложение и нажмите <Enter>")

    def entry_state_focused(self):
        entry = self.entry()
        return entry is not None and entry.getState().contains(self.pyatspi.STATE_FOCUSED)

    def sentence(self):
        """The label that shows the sentence: the practice page's first label."""
        page = self.entry().parent
        labels = [c for c in page if c.getRoleName() == "label"]
        return labels[0].name

    def status(self):
        bar = self.find_role("status bar")
        labels = [c for c in bar if c.getRoleName() == "label"]
        return labels[0].name

    def count_box(self):
        return self.find_role("spin button")

    def tab(self, caption):
        return self.find_role("page tab", caption)

    # ---- acting ----

    def click(self, node):
        x, y, w, h = self.extents(node)
        scale = self.device_scale()
        # One xdotool run: the move reaches the server before the click. (--sync would wait
        # for a motion event that never comes when the pointer is already there.)
        xdotool("mousemove", str(int((x + w / 2) * scale)), str(int((y + h / 2) * scale)),
                "click", "1")

    def showing_page_labels(self):
        """The labels of the page on show, in order (the status line's is not on a page)."""
        showing = self.pyatspi.STATE_SHOWING
        return [n for n in self.walk(self.page_list().parent)
                if n.getRoleName() == "label" and n.getState().contains(showing)]

    def show_page(self, caption, ready):
        self.click(self.tab(caption))
        return wait_for(ready, 10, "the page %s" % caption)

    def device_scale(self):
        """Device pixels per accessibility-tree pixel (Qt reports the latter unscaled)."""
        out = xdotool("getwindowgeometry", self.window_id)
        size = re.search(r"Geometry: (\d+)x(\d+)", out)
        window = self.window_node()
        return int(size.group(1)) / self.extents(window)[2]

    def type_keypad(self, text):
        keys = [KEYPAD[c] for c in text]
        for start in range(0, len(keys), 40):
            xdotool("key", "--delay", "15", *keys[start:start + 40])

    def save_screenshot(self, display, name):
        """The window alone, in device pixels, into KORVELLA_SCREENSHOT_DIR when it is set."""
        folder = os.environ.get("KORVELLA_SCREENSHOT_DIR")
        if not folder:
            return
        root = os.path.join(display.tmp, "root.png")
        display.screenshot(root)
        scale = self.device_scale()
        x, y, w, h = [int(round(v * scale)) for v in
                      self.extents(self.window_node())]
        subprocess.run(["convert", root, "-crop", "%dx%d+%d+%d" % (w, h, x, y), "+repage",
                        os.path.join(folder, name)], check=True)

    def key(self, *keys):
        xdotool("key", "--delay", "15", *keys)


def run_tests(module_globals):
    """unittest main, with a closing line CTest's log and CI both read."""
    import unittest
    suite = unittest.defaultTestLoader.loadTestsFromModule(sys.modules[module_globals["__name__"]])
    result = unittest.TextTestRunner(verbosity=2).run(suite)
    failed = len({id(test) for test, _ in result.failures + result.errors})
    print("%d passed, %d failed" % (result.testsRun - failed, failed))
    sys.exit(0 if result.wasSuccessful() and result.testsRun > 0 else 1)

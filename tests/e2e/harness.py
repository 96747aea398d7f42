"""Runs the real program under its own Xvfb and session bus, types with real key events and
reads the window back through the accessibility tree, as a screen reader would."""

import atexit
import os
import re
import shutil
import subprocess
import sys
import tempfile
import time

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "support"))
import xvfb as xvfb_server  # noqa: E402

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

    def __init__(self, dpi=96, wayland=False, size=(1024, 768), nested_layout=None,
                 xwayland=False):
        """nested_layout: weston runs in a window of its own Xvfb, whose keyboard has that
        layout (weston takes its keymap from the X server as it starts), so that real keys
        sent by XTEST to the Xvfb reach the Wayland clients; DISPLAY stays the Xvfb's, for the
        tests' own tools. xwayland: weston also runs an X server of its own for X clients,
        named by self.xwayland_display."""
        self.dpi = dpi
        self.size = size
        self.wayland = wayland
        self.nested_layout = nested_layout
        self.xwayland = xwayland
        self.xwayland_display = None
        self._procs = []
        self.tmp = tempfile.mkdtemp(prefix="korvella-e2e-")
        # unittest skips tearDownModule when setUpModule fails after the display started:
        # the servers and buses still end with the test's process.
        atexit.register(self.close)
        try:
            self._start()
        except BaseException:
            # A set-up that fails half-way leaves no server or bus behind.
            self.close()
            raise

    def _start(self):
        os.environ["XDG_RUNTIME_DIR"] = self.tmp
        os.chmod(self.tmp, 0o700)
        if self.nested_layout:
            self._start_xvfb()
            subprocess.run(["setxkbmap", self.nested_layout], check=True)
            self._start_weston(nested=True)
        elif self.wayland:
            self._start_weston()
        else:
            self._start_xvfb()
        bus = subprocess.Popen(["dbus-daemon", "--session", "--nofork", "--print-address=1"],
                               stdout=subprocess.PIPE, stderr=subprocess.DEVNULL)
        self._procs.append(bus)
        address = bus.stdout.readline().decode().strip()
        if not address:
            _fail_setup("the session bus did not start")
        os.environ["DBUS_SESSION_BUS_ADDRESS"] = address
        if os.path.exists(AT_SPI_LAUNCHER):
            self._procs.append(subprocess.Popen([AT_SPI_LAUNCHER, "--launch-immediately"],
                                                stdout=subprocess.DEVNULL,
                                                stderr=subprocess.DEVNULL))
            self._wait_for_registry()

    @staticmethod
    def _dbus_call(bus, dest, path, method):
        """A method call's reply as dbus-send prints it, or None when it fails."""
        result = subprocess.run(
            ["dbus-send", bus, "--print-reply=literal", "--reply-timeout=2000",
             "--dest=" + dest, path, method],
            stdout=subprocess.PIPE, stderr=subprocess.DEVNULL, text=True, timeout=10)
        return result.stdout.strip() if result.returncode == 0 else None

    def _wait_for_registry(self):
        # A program that starts before the accessibility bus is up exposes nothing: wait until
        # the launcher hands out the bus, then until the registry (started on demand) answers.
        address = wait_for(
            lambda: self._dbus_call("--session", "org.a11y.Bus", "/org/a11y/bus",
                                    "org.a11y.Bus.GetAddress"), 20, "the accessibility bus")
        wait_for(
            lambda: self._dbus_call("--bus=" + address, "org.a11y.atspi.Registry",
                                    "/org/a11y/atspi/registry",
                                    "org.freedesktop.DBus.Peer.Ping") is not None,
            20, "the accessibility registry")

    def _start_weston(self, nested=False):
        socket = "wayland-korvella-%d" % os.getpid()
        log_path = os.path.join(self.tmp, "weston.log")
        log = open(log_path, "w")
        # --debug: tests read the compositor's scene graph (windows, their app ids).
        command = ["weston", "--socket=" + socket, "--idle-time=0", "--debug"]
        if nested:
            command += ["--backend=x11-backend.so", "--use-pixman", "--width=%d" % self.size[0],
                        "--height=%d" % self.size[1]]
        else:
            command += ["--backend=headless-backend.so"]
        if self.xwayland:
            command += ["--xwayland"]
        self._procs.append(subprocess.Popen(command, stdout=log, stderr=log))
        wait_for(lambda: os.path.exists(os.path.join(self.tmp, socket)), 20, "weston's socket")
        if self.xwayland:
            def xwayland_display():
                with open(log_path) as text:
                    m = re.search(r"xserver listening on display (:\d+)", text.read())
                return m and m.group(1)
            self.xwayland_display = wait_for(xwayland_display, 20, "weston's X server")
        if not nested:
            os.environ.pop("DISPLAY", None)
        os.environ["WAYLAND_DISPLAY"] = socket

    def _start_xvfb(self):
        xvfb, name = xvfb_server.start(
            ["-screen", "0", "%dx%dx24" % self.size, "-nolisten", "tcp", "-dpi", str(self.dpi),
             "-noreset"], _fail_setup)
        self._procs.append(xvfb)
        os.environ["DISPLAY"] = name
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


class Pixels:
    """An 8-bit RGB image in device pixels: the screen, or a rectangle of it."""

    def __init__(self, width, height, data):
        self.width, self.height, self.data = width, height, data

    def rgb(self, x, y):
        i = 3 * (y * self.width + x)
        return self.data[i], self.data[i + 1], self.data[i + 2]

    def crop(self, rect):
        x, y, w, h = rect
        x0, y0 = max(x, 0), max(y, 0)
        x1, y1 = min(x + w, self.width), min(y + h, self.height)
        rows = [self.data[3 * (r * self.width + x0):3 * (r * self.width + x1)]
                for r in range(y0, y1)]
        return Pixels(max(x1 - x0, 0), max(y1 - y0, 0), b"".join(rows))

    def background(self):
        """The commonest colour."""
        counts = {}
        for i in range(0, len(self.data), 3):
            key = self.data[i:i + 3]
            counts[key] = counts.get(key, 0) + 1
        return tuple(max(counts, key=counts.get))

    def ink(self, threshold=60, background=None):
        """(x, y, (r, g, b)) of every pixel that differs from the background by more than
        threshold in some channel."""
        bg = background or self.background()
        found = []
        for y in range(self.height):
            for x in range(self.width):
                c = self.rgb(x, y)
                if max(abs(c[0] - bg[0]), abs(c[1] - bg[1]), abs(c[2] - bg[2])) > threshold:
                    found.append((x, y, c))
        return found


def screen_pixels():
    """The whole screen as it is drawn now (8 bits a channel; ImageMagick's default is 16)."""
    out = subprocess.run(["import", "-window", "root", "-depth", "8", "ppm:-"], check=True,
                         capture_output=True).stdout
    header = re.match(rb"P6\s+(?:#[^\n]*\s+)*(\d+)\s+(\d+)\s+(\d+)\s", out)
    if header is None or int(header.group(3)) != 255:
        raise AssertionError("not an 8-bit PPM screenshot")
    width, height = int(header.group(1)), int(header.group(2))
    data = out[header.end():header.end() + 3 * width * height]
    return Pixels(width, height, data)


def stable_crop(rect, differs_from=None, what="the screen", timeout=10):
    """The screen's pixels in rect once two grabs in a row agree, hold ink and differ from the
    given earlier pixels: the window has finished painting."""
    state = {"last": None}

    def settled():
        pixels = screen_pixels().crop(rect)
        previous, state["last"] = state["last"], pixels.data
        if pixels.data == previous and pixels.data != differs_from and pixels.ink():
            return pixels
        return None

    return wait_for(settled, timeout, what)


def ink_columns(pixels, threshold=60):
    """(first, last) column holding ink, or None for no ink."""
    xs = [x for x, _, _ in pixels.ink(threshold)]
    return (min(xs), max(xs)) if xs else None


def luminance(rgb):
    """Relative luminance of an sRGB colour, as the WCAG contrast ratio defines it."""
    def linear(v):
        v /= 255.0
        return v / 12.92 if v <= 0.04045 else ((v + 0.055) / 1.055) ** 2.4
    r, g, b = (linear(v) for v in rgb)
    return 0.2126 * r + 0.7152 * g + 0.0722 * b


def contrast(a, b):
    """The WCAG contrast ratio of two colours, 1 to 21."""
    la, lb = sorted((luminance(a), luminance(b)), reverse=True)
    return (la + 0.05) / (lb + 0.05)


def text_colour(pixels, background=None):
    """The colour text is drawn in within `pixels`: the ink pixel farthest from the background,
    where a glyph covers a whole pixel (anti-aliased edges only lie between the two)."""
    bg = background or pixels.background()
    ink = pixels.ink(40, bg)
    if not ink:
        return None
    return max((c for _, _, c in ink), key=lambda c: contrast(c, bg))


class ProgramDied(AssertionError):
    """The program ended while a test still waited on it, unasked."""


# The programs started and not yet asked to end: every wait looks at them, so that a program
# that dies mid-test fails the test at once, saying how it died, not later as a wait that timed
# out on a window that is gone.
_running = []


def _check_programs():
    for app in list(_running):
        if app.proc.poll() is not None:
            _running.remove(app)
            if not app.proc.asked_to_end:
                raise ProgramDied(app.death())


def wait_for(predicate, timeout=10.0, what="condition"):
    # The monotonic clock: a wall clock set back or forward mid-wait must not stretch or cut it.
    deadline = time.monotonic() + timeout
    last = None
    while time.monotonic() < deadline:
        _check_programs()
        try:
            last = predicate()
            if last:
                return last
        except Exception as error:  # the tree may be rebuilding
            last = error
        time.sleep(0.05)
    _check_programs()
    raise AssertionError("timed out waiting for %s (last: %r)" % (what, last))


# A drill sentence: numbers 0..999 without leading zeros ("7.", never "007."), each followed by
# a full stop. The twin of tests/mock/SentenceCheck.h.
_SENTENCE = re.compile(r"(?:(?:0|[1-9][0-9]{0,2})\.)*")


def sentence_numbers(text):
    """The sentence's numbers in order, or None when the text is not a sentence."""
    if text is None or not _SENTENCE.fullmatch(text):
        return None
    return [int(n) for n in text.split(".")[:-1]]


def is_sentence(text, count=None):
    """Is `text` a sentence (of exactly `count` numbers, when a count is given)?"""
    numbers = sentence_numbers(text)
    return numbers is not None and (count is None or len(numbers) == count)


def xdotool(*args, env=None):
    """xdotool on the tests' X display, or on the one `env` names."""
    return subprocess.run(["xdotool", *args], check=True, capture_output=True, text=True,
                          env=env).stdout.strip()


# The keypad keys that type a sentence, by the keysym xdotool sends.
KEYPAD = {str(d): "KP_%d" % d for d in range(10)}
KEYPAD["."] = "KP_Decimal"

# A long-time stamp in the C and en_US locales.
TIME = r"[0-9]{1,2}:[0-9]{2}:[0-9]{2}( [AP]M)?"


class Keyboard:
    """Key presses by keycode through XTEST, as a keyboard sends them: what a key types is the
    layout's to say (xdotool instead finds or makes a keycode for the keysym it is given, which
    hides the layout). NumLock is left as it is."""

    # The keypad keys by the keysym each has with NumLock off, which every layout shares: with
    # NumLock on, the decimal key (KP_Delete's) types what the layout puts there.
    PHYSICAL_KEYPAD = dict({str(d): k for d, k in enumerate(
        ["KP_Insert", "KP_End", "KP_Down", "KP_Next", "KP_Left", "KP_Begin", "KP_Right",
         "KP_Home", "KP_Up", "KP_Prior"])}, **{".": "KP_Delete"})

    def __init__(self):
        from Xlib import XK, display as xdisplay
        self.XK = XK
        self.conn = xdisplay.Display()

    def code(self, keysym):
        code = self.conn.keysym_to_keycode(self.XK.string_to_keysym(keysym))
        if not code:
            raise AssertionError("no keycode for %s" % keysym)
        return code

    def _send(self, kind, code):
        from Xlib import X
        from Xlib.ext import xtest
        xtest.fake_input(self.conn, X.KeyPress if kind == "down" else X.KeyRelease, code)
        self.conn.sync()

    def press(self, *keysyms, held=()):
        """Each key down and up in turn, while the keys in held stay down."""
        self.press_codes(*[self.code(k) for k in keysyms], held=[self.code(k) for k in held])

    def press_codes(self, *codes, held=()):
        for code in held:
            self._send("down", code)
            time.sleep(0.03)
        for code in codes:
            self._send("down", code)
            time.sleep(0.02)
            self._send("up", code)
            time.sleep(0.03)
        for code in reversed(held):
            self._send("up", code)
            time.sleep(0.03)

    def type_keypad(self, text):
        """Types digits and full stops on the keypad's own keys (NumLock must be on)."""
        self.press_codes(*[self.code(self.PHYSICAL_KEYPAD[c]) for c in text])

    def num_lock_on(self):
        if not self.num_lock():
            self.press("Num_Lock")
        wait_for(self.num_lock, 5, "NumLock on")

    @staticmethod
    def num_lock():
        out = subprocess.run(["xset", "q"], capture_output=True, text=True, check=True).stdout
        return re.search(r"Num Lock:\s+on", out) is not None

    def set_layout(self, layout, option=None):
        """The X server's keyboard layout, as a desktop's layout switcher sets it, with only
        the xkb option given (none by default)."""
        subprocess.run(["setxkbmap", "-layout", layout, "-option", ""] +
                       (["-option", option] if option else []), check=True)
        # The cached keymap of this connection follows.
        self.conn.close()
        from Xlib import display as xdisplay
        self.conn = xdisplay.Display()


class _Program(subprocess.Popen):
    """A process that remembers being sent a signal (terminate and kill send one): it was
    asked to end."""

    asked_to_end = False

    def send_signal(self, sig):
        self.asked_to_end = True
        super().send_signal(sig)


class Korvella:
    """One run of the program, reached through its accessibility tree."""

    def __init__(self, env=None, x_window=True):
        """x_window=False: the window is not looked for on the X display (a test that finds it
        through the compositor)."""
        import pyatspi  # needs the session bus of Display
        self.pyatspi = pyatspi
        environment = dict(os.environ, QT_LINUX_ACCESSIBILITY_ALWAYS_ON="1",
                           QT_QPA_PLATFORM=os.environ.get("KORVELLA_QPA", "xcb"))
        environment.update(env or {})
        # None removes a variable.
        environment = {k: v for k, v in environment.items() if v is not None}
        self.env = environment
        # Its messages are kept for the report of a death (a sanitizer's, Qt's last words).
        self.log = tempfile.TemporaryFile()
        self.proc = _Program([BINARY], env=environment, stdout=self.log, stderr=self.log)
        _running.append(self)
        self.window_id = None
        if (x_window and "DISPLAY" in os.environ
                and environment.get("QT_QPA_PLATFORM") != "wayland"):
            self.window_id = wait_for(self._find_window, 20, "the Korvella window")
        if environment.get("QT_QPA_PLATFORMTHEME") == "gtk3":
            # A test run under the GTK platform theme must have it: a missing plugin would
            # leave Qt's own theme and the run would prove nothing.
            wait_for(lambda: self._maps_library("libgtk-3.so"), 20, "the GTK theme loaded")
        self.app = wait_for(self._find_app, 20, "korvella on the accessibility bus")
        if self.window_id:
            self.focus()

    def output(self, lines=40):
        """The end of what the program has written to its stdout and stderr so far."""
        self.log.seek(0)
        words = self.log.read().decode(errors="replace").strip().splitlines()[-lines:]
        return "\n".join(words) or "(none)"

    def death(self):
        """How the program ended, with the end of what it wrote."""
        code = self.proc.returncode
        if code < 0:
            import signal
            how = "was killed by %s" % signal.Signals(-code).name
        else:
            how = "exited with code %d" % code
        return "the program (pid %d) %s while the test ran; its last output:\n%s" % (
            self.proc.pid, how, self.output())

    def _maps_library(self, name):
        with open("/proc/%d/maps" % self.proc.pid) as maps:
            return name in maps.read()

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

    def close(self, timeout=10):
        """Closes the window as a window manager's close button does, once; returns the exit
        code. A program still running `timeout` seconds later is killed and the close fails:
        a close request must never go by unheeded."""
        if self in _running:
            _running.remove(self)
            if self.proc.poll() is not None and not self.proc.asked_to_end:
                raise ProgramDied(self.death())
        self.proc.asked_to_end = True
        if self.proc.poll() is None and self.window_id is None:
            self.proc.terminate()
            self.proc.wait(10)
        if self.proc.poll() is None:
            self._send_delete_window()
            try:
                self.proc.wait(timeout)
            except subprocess.TimeoutExpired:
                self.proc.kill()
                self.proc.wait()
                raise AssertionError("the program did not end within %g s of a close request"
                                     % timeout) from None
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
        # A round trip before hanging up: a request only flushed can be dropped when its
        # client disconnects at once (about one close in four under load, lost before it
        # reaches the program); a window manager's connection stays open, so it never loses one.
        conn.sync()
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

    def status_label(self):
        """The status line's label node."""
        return [c for c in self.find_role("status bar") if c.getRoleName() == "label"][0]

    def status(self):
        return self.status_label().name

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

    def showing(self, node):
        return node.getState().contains(self.pyatspi.STATE_SHOWING)

    def show_settings(self):
        """Shows the settings page; returns the count box once it is on show."""
        return self.show_page("Настройка",
                              lambda: self.showing(self.count_box()) and self.count_box())

    def show_practice(self):
        """Shows the practice page; returns the entry box once it is on show."""
        return self.show_page("Korvella", lambda: self.showing(self.entry()) and self.entry())

    def device_scale(self):
        """Device pixels per accessibility-tree pixel (Qt reports the latter unscaled)."""
        return self.window_geometry()[2] / self.extents(self.window_node())[2]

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

    def minimum_size(self):
        """The least size, in device pixels, the window asks its window manager for
        (WM_NORMAL_HINTS), or None when it asks for none."""
        from Xlib import Xutil, display as xdisplay
        conn = xdisplay.Display()
        try:
            window = conn.create_resource_object("window", int(self.window_id))
            hints = window.get_wm_normal_hints()
            if hints is None or not hints.flags & Xutil.PMinSize:
                return None
            return hints.min_width, hints.min_height
        finally:
            conn.close()

    def window_geometry(self):
        """The window's place and size on the screen, in device pixels."""
        out = xdotool("getwindowgeometry", self.window_id)
        x, y = re.search(r"Position: (-?\d+),(-?\d+)", out).groups()
        w, h = re.search(r"Geometry: (\d+)x(\d+)", out).groups()
        return int(x), int(y), int(w), int(h)

    def device_rect(self, node):
        """A node's rectangle on the screen in device pixels, measured from the window's real
        place (at 144 dpi the accessibility tree's pixels are 1.5 device pixels)."""
        wx, wy, ww, wh = self.window_geometry()
        ex, ey, ew, eh = self.extents(self.window_node())
        sx, sy = ww / ew, wh / eh
        x, y, w, h = self.extents(node)
        left, top = wx + round((x - ex) * sx), wy + round((y - ey) * sy)
        right, bottom = wx + round((x + w - ex) * sx), wy + round((y + h - ey) * sy)
        return left, top, right - left, bottom - top

    def complete_sentence(self):
        """Types the sentence on show on the keypad and presses Enter; returns the new status."""
        sentence = self.sentence()
        before = self.status()
        self.type_keypad(sentence)
        wait_for(lambda: self.text_of(self.entry()) == sentence, 10, "the typed sentence")
        self.key("KP_Enter")
        return wait_for(lambda: self.status() != before and self.status(), 10, "a new status")

    def sentence_label(self):
        """The sentence's label node: the practice page's first label."""
        return [c for c in self.entry().parent if c.getRoleName() == "label"][0]

    def set_count(self, count):
        """Types `count` into the count box on the settings page, goes back to the practice
        page and waits for a sentence of that many numbers; returns it."""
        showing = self.pyatspi.STATE_SHOWING
        self.click(self.tab("Настройка"))
        box = wait_for(
            lambda: self.count_box().getState().contains(showing) and self.count_box(), 10,
            "the settings page")
        self.click(box)
        self.key("ctrl+a")
        self.type_keypad(str(count))
        wait_for(lambda: self.text_of(self.count_box()) == str(count), 10, "count %d" % count)
        self.click(self.tab("Korvella"))
        wait_for(lambda: self.entry().getState().contains(showing), 10, "the practice page")
        self.click(self.entry())
        return wait_for(lambda: is_sentence(self.sentence(), count) and self.sentence(), 10,
                        "a sentence of %d" % count)

    def wait_entry(self, entry_text, timeout=10.0):
        """Waits until the entry box reads `entry_text`; fails with what it reads instead."""
        try:
            wait_for(lambda: self.text_of(self.entry()) == entry_text, timeout)
        except AssertionError:
            raise AssertionError("the entry box reads %r, not %r"
                                 % (self.text_of(self.entry()), entry_text)) from None

    def key_then_wait(self, key, entry_text, timeout=10.0):
        """Types one more key and waits until the entry box reads `entry_text`. X delivers keys
        in order, so by then every key typed before it has been handled: a check that those
        keys changed nothing can follow at once, with no sleep."""
        self.key(key)
        self.wait_entry(entry_text, timeout)


def run_tests(module_globals):
    """unittest main, with a closing line CTest's log and CI both read."""
    import unittest
    suite = unittest.defaultTestLoader.loadTestsFromModule(sys.modules[module_globals["__name__"]])
    result = unittest.TextTestRunner(verbosity=2).run(suite)
    # A failed subtest counts against the test it belongs to.
    failed = len({id(getattr(test, "test_case", test))
                  for test, _ in result.failures + result.errors})
    print("%d passed, %d failed" % (max(result.testsRun - failed, 0), failed))
    sys.exit(0 if result.wasSuccessful() and result.testsRun > 0 else 1)


def run_each_density(script, densities, variable, label="%d dpi"):
    """Runs `script` once for each density, all at once, each in its own process (one process
    reaches one accessibility bus), with the density in the environment `variable`; prints
    their logs and one closing line over all, and exits with the result."""
    children = [subprocess.Popen([sys.executable, script], stdout=subprocess.PIPE,
                                 stderr=subprocess.STDOUT, text=True,
                                 env=dict(os.environ, **{variable: str(dpi)}))
                for dpi in densities]
    passed = failed = 0
    for dpi, child in zip(densities, children):
        out = child.communicate()[0]
        print("---- %s ----\n%s" % (label % dpi, out), end="")
        counts = re.findall(r"^(\d+) passed, (\d+) failed$", out, re.M)
        if child.returncode == 0 and counts:
            passed += int(counts[-1][0])
        else:
            passed += int(counts[-1][0]) if counts else 0
            failed += int(counts[-1][1]) if counts and int(counts[-1][1]) else 1
    print("%d passed, %d failed" % (passed, failed))
    sys.exit(1 if failed else 0)

"""Real headless Chromium driven through the DevTools protocol: one browser per test file,
real key and mouse events, screenshots, the accessibility tree and the network's events.

The built pages are named by the environment: KORVELLA_WEB_FILE (the single korvella.html) and
KORVELLA_WEB_SITE (the folder for a static host, with its index.html)."""

import base64
import importlib.util
import io
import json
import os
import re
import shutil
import subprocess
import sys
import tempfile
import threading
import time
import unittest
from functools import partial
from http.server import SimpleHTTPRequestHandler, ThreadingHTTPServer

CHROMIUM = os.environ.get("KORVELLA_CHROMIUM", "/usr/bin/chromium")
WEB_FILE = os.environ.get("KORVELLA_WEB_FILE", "")
WEB_SITE = os.environ.get("KORVELLA_WEB_SITE", "")
SCREENSHOT_DIR = os.environ.get("KORVELLA_SCREENSHOT_DIR", "")


def fail_setup(message):
    sys.stderr.write("web test set-up: %s\n" % message)
    sys.exit(1)


def check_setup(need_site=False):
    for module, package in (("websocket", "python3-websocket"), ("PIL", "python3-pil")):
        if importlib.util.find_spec(module) is None:
            fail_setup("%s is missing; scripts/deps.sh test installs it" % package)
    if not os.access(CHROMIUM, os.X_OK):
        fail_setup("%s is missing; scripts/deps.sh test installs chromium" % CHROMIUM)
    if not os.path.isfile(WEB_FILE):
        fail_setup("KORVELLA_WEB_FILE must name the built korvella.html (got %r)" % WEB_FILE)
    if need_site and not os.path.isfile(os.path.join(WEB_SITE, "index.html")):
        fail_setup("KORVELLA_WEB_SITE must name the built folder with index.html (got %r)"
                   % WEB_SITE)


def file_url(path):
    return "file://" + os.path.abspath(path)


def wait_for(predicate, timeout=10.0, what="condition", interval=0.05):
    deadline = time.monotonic() + timeout
    while True:
        value = predicate()
        if value:
            return value
        if time.monotonic() > deadline:
            raise AssertionError("timed out after %.0f s waiting for %s" % (timeout, what))
        time.sleep(interval)


# One key of a real keyboard: what Chromium's key event carries. The keypad's keys have their
# own code and Windows virtual key, and location 3.
_KEYPAD_DIGIT = {str(d): ("Numpad%d" % d, 0x60 + d) for d in range(10)}
MOD_ALT, MOD_CTRL, MOD_META, MOD_SHIFT = 1, 2, 4, 8


class Browser:
    """One headless Chromium with a fresh profile, its DevTools websocket, and the page target
    the tests drive (more tabs with new_tab)."""

    def __init__(self, lang=None, args=(), env=None, accessibility=True):
        import websocket
        self.profile = tempfile.mkdtemp(prefix="korvella-web-")
        command = [CHROMIUM, "--headless=new", "--remote-debugging-port=0",
                   "--user-data-dir=" + self.profile, "--disable-background-networking",
                   "--disable-component-update", "--disable-sync", "--no-first-run",
                   "--no-default-browser-check", "--disable-gpu", "--hide-scrollbars",
                   "--window-size=800,600"]
        if accessibility:
            # The tree a screen reader would get, built without one running.
            command.append("--force-renderer-accessibility")
        if os.geteuid() == 0:
            # Chromium's sandbox refuses to run as root; as any other user it stays on.
            command.append("--no-sandbox")
        if lang:
            # Headless Chromium takes its languages (navigator.languages) from --accept-lang;
            # --lang sets its own interface's.
            command += ["--lang=" + lang, "--accept-lang=" + lang]
        command += list(args) + ["about:blank"]
        run_env = dict(os.environ)
        if lang:
            run_env["LANGUAGE"] = lang.replace("-", "_")
        run_env.update(env or {})
        self.log = open(os.path.join(self.profile, "chromium.log"), "wb")
        self.proc = subprocess.Popen(command, stdout=self.log, stderr=subprocess.STDOUT,
                                     env=run_env)
        port_file = os.path.join(self.profile, "DevToolsActivePort")
        try:
            wait_for(lambda: os.path.exists(port_file) and open(port_file).read().count("\n"),
                     30, "Chromium's DevTools port")
            port, path = open(port_file).read().split("\n")[:2]
            self.ws = websocket.create_connection("ws://127.0.0.1:%s%s" % (port, path),
                                                  suppress_origin=True, timeout=60)
        except BaseException:
            self.close()
            raise
        self._next_id = 0
        self.events = []
        self._lock = threading.Lock()
        targets = self.call("Target.getTargets")["targetInfos"]
        page = next(t for t in targets if t["type"] == "page")
        self.page = Tab(self, page["targetId"])

    def call(self, method, params=None, session=None, timeout=60):
        self._next_id += 1
        message = {"id": self._next_id, "method": method, "params": params or {}}
        if session:
            message["sessionId"] = session
        self.ws.send(json.dumps(message))
        deadline = time.monotonic() + timeout
        while True:
            self.ws.settimeout(max(0.1, deadline - time.monotonic()))
            reply = json.loads(self.ws.recv())
            if reply.get("id") == self._next_id:
                if "error" in reply:
                    raise RuntimeError("%s: %s" % (method, reply["error"]))
                return reply.get("result", {})
            if "method" in reply:
                self.events.append(reply)

    def pump(self, seconds=0.0):
        """Collects the events that arrive within `seconds`."""
        deadline = time.monotonic() + seconds
        import websocket
        while True:
            remaining = deadline - time.monotonic()
            self.ws.settimeout(max(0.01, remaining))
            try:
                reply = json.loads(self.ws.recv())
            except websocket.WebSocketTimeoutException:
                if remaining <= 0:
                    return
                continue
            if "method" in reply:
                self.events.append(reply)

    def new_tab(self, url="about:blank"):
        target = self.call("Target.createTarget", {"url": url})["targetId"]
        return Tab(self, target)

    def close(self):
        try:
            if getattr(self, "ws", None):
                try:
                    self.call("Browser.close", timeout=5)
                except Exception:
                    pass
                self.ws.close()
        finally:
            if self.proc.poll() is None:
                try:
                    self.proc.wait(10)
                except subprocess.TimeoutExpired:
                    self.proc.kill()
                    self.proc.wait()
            self.log.close()
            shutil.rmtree(self.profile, ignore_errors=True)


class Tab:
    """One page target, attached through a flat session."""

    def __init__(self, browser, target_id):
        self.browser = browser
        self.target_id = target_id
        self.session = browser.call("Target.attachToTarget",
                                    {"targetId": target_id, "flatten": True})["sessionId"]
        for domain in ("Page", "Runtime", "DOM"):
            self.call(domain + ".enable")

    def call(self, method, params=None, timeout=60):
        return self.browser.call(method, params, self.session, timeout)

    def events(self, method):
        return [e["params"] for e in self.browser.events
                if e.get("sessionId") == self.session and e["method"] == method]

    def clear_events(self):
        self.browser.events[:] = [e for e in self.browser.events
                                  if e.get("sessionId") != self.session]

    def navigate(self, url, ready=True, timeout=30):
        # In front, so the page has the focus as a window the user just opened would.
        self.bring_to_front()
        self.call("Page.navigate", {"url": url})
        if ready:
            self.wait_ready(timeout)

    def wait_ready(self, timeout=30):
        wait_for(lambda: self.js("document.documentElement && "
                                 "document.documentElement.dataset.korvellaReady") == "1",
                 timeout, "the program to finish starting (data-korvella-ready)")

    def bring_to_front(self):
        self.call("Page.bringToFront")

    # --- reading the page -------------------------------------------------------------------
    def js(self, expression, await_promise=False):
        result = self.call("Runtime.evaluate", {"expression": expression,
                                                "returnByValue": True,
                                                "awaitPromise": await_promise})
        if "exceptionDetails" in result:
            raise RuntimeError("%s: %s" % (expression, result["exceptionDetails"]))
        return result["result"].get("value")

    def text(self, element_id):
        """The text a control shows: an input's value, any other element's rendered text."""
        return self.js("(e => e.tagName === 'INPUT' ? e.value : e.innerText)"
                       "(document.getElementById(%s))" % json.dumps(element_id))

    def focused(self):
        return self.js("document.activeElement && document.activeElement.id")

    def rect(self, element_id):
        """The element's border box in CSS pixels: (left, top, width, height)."""
        r = self.js("(r => [r.left, r.top, r.width, r.height])(document.getElementById(%s)"
                    ".getBoundingClientRect())" % json.dumps(element_id))
        return tuple(r)

    def visible(self, element_id):
        return self.js("(e => !!e && e.getClientRects().length > 0 && "
                       "getComputedStyle(e).visibility !== 'hidden')"
                       "(document.getElementById(%s))" % json.dumps(element_id))

    # --- input ------------------------------------------------------------------------------
    def key(self, key, code, vk, text="", modifiers=0, location=0):
        base = {"key": key, "code": code, "windowsVirtualKeyCode": vk,
                "nativeVirtualKeyCode": vk, "modifiers": modifiers, "location": location}
        down = dict(base, type="keyDown" if text else "rawKeyDown")
        if text:
            down["text"] = down["unmodifiedText"] = text
        self.call("Input.dispatchKeyEvent", down)
        self.call("Input.dispatchKeyEvent", dict(base, type="keyUp"))

    def keypad(self, chars, decimal="."):
        """Types digits and full stops on the numeric keypad; `decimal` is what the layout's
        decimal key writes (a comma in many European layouts)."""
        for c in chars:
            if c == ".":
                self.key(decimal, "NumpadDecimal", 0x6E, decimal, location=3)
            else:
                code, vk = _KEYPAD_DIGIT[c]
                self.key(c, code, vk, c, location=3)

    def type_text(self, chars):
        """Types characters on the main block of the keyboard (US layout)."""
        for c in chars:
            if c.isdigit():
                self.key(c, "Digit" + c, ord(c), c)
            elif c.isalpha():
                shift = MOD_SHIFT if c.isupper() else 0
                self.key(c, "Key" + c.upper(), ord(c.upper()), c, modifiers=shift)
            elif c == " ":
                self.key(" ", "Space", 0x20, " ")
            elif c == "-":
                self.key("-", "Minus", 0xBD, "-")
            elif c == "$":
                self.key("$", "Digit4", 0x34, "$", modifiers=MOD_SHIFT)
            else:
                raise ValueError("no key for %r" % c)

    def enter(self, modifiers=0, keypad=False):
        self.key("Enter", "NumpadEnter" if keypad else "Enter", 0x0D, "\r",
                 modifiers=modifiers, location=3 if keypad else 0)

    def arrow(self, name):
        """ArrowUp, ArrowDown, ArrowLeft, ArrowRight, Home or End."""
        vk = {"ArrowLeft": 0x25, "ArrowUp": 0x26, "ArrowRight": 0x27, "ArrowDown": 0x28,
              "Home": 0x24, "End": 0x23}[name]
        self.key(name, name, vk)

    def tab(self, shift=False):
        self.key("Tab", "Tab", 0x09, modifiers=MOD_SHIFT if shift else 0)

    def select_all(self):
        self.key("a", "KeyA", 0x41, modifiers=MOD_CTRL)

    def backspace(self):
        self.key("Backspace", "Backspace", 0x08)

    def click(self, element_id, dx=0.5, dy=0.5):
        """A real mouse click at a point of the element (fractions of its box)."""
        left, top, width, height = self.rect(element_id)
        self.click_at(left + width * dx, top + height * dy)

    def click_at(self, x, y):
        for kind in ("mouseMoved", "mousePressed", "mouseReleased"):
            self.call("Input.dispatchMouseEvent", {"type": kind, "x": x, "y": y,
                                                   "button": "left" if kind != "mouseMoved"
                                                   else "none", "clickCount": 1})

    # --- what is seen -----------------------------------------------------------------------
    def screenshot(self):
        """The page as painted, at the device scale factor in force, as a PIL image."""
        from PIL import Image
        data = self.call("Page.captureScreenshot", {"format": "png"})["data"]
        return Image.open(io.BytesIO(base64.b64decode(data))).convert("RGB")

    def set_scale(self, factor, width=800, height=600):
        self.call("Emulation.setDeviceMetricsOverride",
                  {"width": width, "height": height, "deviceScaleFactor": factor,
                   "mobile": False})

    def ax_nodes(self):
        self.call("Accessibility.enable")
        return self.call("Accessibility.getFullAXTree")["nodes"]


# --- the drill ----------------------------------------------------------------------------
SENTENCE = re.compile(r"(?:(?:0|[1-9][0-9]{0,2})\.)*")
TIME = r"[0-9]{1,2}:[0-9]{2}:[0-9]{2}( [AP]M)?"


def sentence_numbers(text):
    if text is None or not SENTENCE.fullmatch(text):
        return None
    return [int(n) for n in text.split(".")[:-1]]


def is_sentence(text, count=None):
    numbers = sentence_numbers(text)
    return numbers is not None and (count is None or len(numbers) == count)


class Static(ThreadingHTTPServer):
    """A static host for the served folder on 127.0.0.1, on a port of its own choosing."""

    def __init__(self, root, headers=()):
        # `headers`: (name, value) pairs sent with every answer of this host.
        handler = partial(type("_Handler", (_QuietHandler,), {"extra_headers": tuple(headers)}),
                          directory=root)
        super().__init__(("127.0.0.1", 0), handler)
        self.requests = []
        handler.func.server_log = self.requests  # type: ignore[attr-defined]
        self.thread = threading.Thread(target=self.serve_forever, daemon=True)
        self.thread.start()

    @property
    def url(self):
        return "http://127.0.0.1:%d/" % self.server_address[1]

    def close(self):
        self.shutdown()
        self.server_close()


class _QuietHandler(SimpleHTTPRequestHandler):
    extra_headers = ()

    def log_message(self, fmt, *args):
        pass

    def end_headers(self):
        # Every answer revalidated, so that a working offline copy can only come from the
        # program's own cache.
        self.send_header("Cache-Control", "no-store")
        for name, value in self.extra_headers:
            self.send_header(name, value)
        super().end_headers()


def save_screenshot(image, name):
    if SCREENSHOT_DIR:
        os.makedirs(SCREENSHOT_DIR, exist_ok=True)
        image.save(os.path.join(SCREENSHOT_DIR, name))


def run_tests(module_globals):
    module = sys.modules[module_globals["__name__"]]
    suite = unittest.defaultTestLoader.loadTestsFromModule(module)
    result = unittest.TextTestRunner(verbosity=2).run(suite)
    sys.exit(0 if result.wasSuccessful() else 1)


# The geometry of each control's text, as laid out: its border box, its box inside the border
# and padding, the box of its text (a text input's value as its scroll size), and the part of
# the page its ancestors let it show.
_GEOMETRY_JS = r"""(ids => ids.map(id => {
    const e = document.getElementById(id);
    if (!e || e.getClientRects().length === 0) return {id: id, shown: false};
    const s = getComputedStyle(e), b = e.getBoundingClientRect();
    const px = v => parseFloat(v) || 0;
    const inner = [b.left + px(s.borderLeftWidth) + px(s.paddingLeft),
                   b.top + px(s.borderTopWidth) + px(s.paddingTop),
                   b.right - px(s.borderRightWidth) - px(s.paddingRight),
                   b.bottom - px(s.borderBottomWidth) - px(s.paddingBottom)];
    let text = null, chars = '';
    const textParents = [];
    // Drawn with a frame of its own (a button, a text box, a group box): its text must stay
    // inside it, clear of the frame.
    const framed = ['INPUT', 'BUTTON', 'FIELDSET', 'SELECT', 'TEXTAREA'].includes(e.tagName) ||
        px(s.borderLeftWidth) + px(s.borderTopWidth) > 0 ||
        ['button', 'spinbutton', 'textbox', 'tab'].includes(e.getAttribute('role'));
    if (e.tagName === 'INPUT') {
        chars = e.value;
    } else {
        // A fieldset's own text is its legend's. Only the text's own boxes: a range over
        // elements would count their whole boxes too.
        const holder = e.tagName === 'FIELDSET' ? e.querySelector('legend') : e;
        const walker = document.createTreeWalker(holder || e, NodeFilter.SHOW_TEXT);
        const rects = [];
        for (let node; (node = walker.nextNode());) {
            const range = document.createRange();
            range.selectNodeContents(node);
            chars += node.data;
            rects.push(...Array.from(range.getClientRects()).filter(r => r.width > 0));
            textParents.push(node.parentElement);
        }
        if (rects.length) {
            text = [Math.min(...rects.map(r => r.left)), Math.min(...rects.map(r => r.top)),
                    Math.max(...rects.map(r => r.right)), Math.max(...rects.map(r => r.bottom))];
        }
    }
    // What may cut the text off: every box between its characters and the page that clips,
    // the control's own excepted (its box is checked by itself).
    let clip = [-1e9, -1e9, 1e9, 1e9];
    const clippers = new Set();
    for (const start of textParents.length ? textParents : [e])
        for (let a = start; a; a = a.parentElement) if (a !== e) clippers.add(a);
    for (const a of clippers) {
        const as = getComputedStyle(a);
        if (as.overflowX !== 'visible' || as.overflowY !== 'visible') {
            const c = a.getBoundingClientRect();
            clip = [Math.max(clip[0], c.left), Math.max(clip[1], c.top),
                    Math.min(clip[2], c.right), Math.min(clip[3], c.bottom)];
        }
    }
    return {id: id, shown: true, tag: e.tagName, chars: chars, framed: framed,
            clips: s.overflowX !== 'visible' || s.overflowY !== 'visible',
            box: [b.left, b.top, b.right, b.bottom], inner: inner, text: text, clip: clip,
            overflows: e.scrollWidth > e.clientWidth + 1 || e.scrollHeight > e.clientHeight + 1,
            fontSize: px(s.fontSize), color: s.color, background: s.backgroundColor};
}))(%s)"""


def geometry(tab, ids):
    return tab.js(_GEOMETRY_JS % json.dumps(list(ids)))


def inside(inner, outer, slack=0.5):
    return (inner[0] >= outer[0] - slack and inner[1] >= outer[1] - slack
            and inner[2] <= outer[2] + slack and inner[3] <= outer[3] + slack)


def overlap(a, b, slack=0.5):
    return (a[0] < b[2] - slack and b[0] < a[2] - slack and a[1] < b[3] - slack
            and b[1] < a[3] - slack)


def luminance(rgb):
    """Relative luminance of an sRGB colour, as the WCAG contrast ratio defines it."""
    def linear(v):
        v /= 255.0
        return v / 12.92 if v <= 0.04045 else ((v + 0.055) / 1.055) ** 2.4
    r, g, b = (linear(v) for v in rgb[:3])
    return 0.2126 * r + 0.7152 * g + 0.0722 * b


def contrast(a, b):
    la, lb = sorted((luminance(a), luminance(b)), reverse=True)
    return (la + 0.05) / (lb + 0.05)


def background(image):
    """The commonest colour of an image."""
    return max(image.getcolors(image.width * image.height), key=lambda c: c[0])[1]


def text_colour(image, bg=None):
    """The colour text is drawn in: the ink pixel farthest from the background (anti-aliased
    edges lie between the two)."""
    bg = bg or background(image)
    ink = [c for c in image.getdata() if max(abs(c[i] - bg[i]) for i in range(3)) > 40]
    if not ink:
        return None
    return max(ink, key=lambda c: contrast(c, bg))


def css_rgb(text):
    m = re.match(r"rgba?\(([0-9.]+), ([0-9.]+), ([0-9.]+)", text)
    return tuple(int(float(v)) for v in m.groups()) if m else None


def device_crop(image, css_box, scale):
    left, top, right, bottom = css_box
    return image.crop((int(left * scale + 0.5), int(top * scale + 0.5),
                       int(right * scale + 0.5), int(bottom * scale + 0.5)))

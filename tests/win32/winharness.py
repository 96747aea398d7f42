"""Runs the Windows build of Korvella under wine on its own Xvfb (with openbox as the window
manager), types with real X key events and reads the window back from a second Windows
process (probe.exe) as a Windows test tool would: window handles, WM_GETTEXT, the common
controls' own messages and MSAA. One Session is one X server and one throw-away wine prefix."""

import json
import os
import re
import select
import shutil
import subprocess
import sys
import tempfile
import time

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "support"))
import xvfb as xvfb_server  # noqa: E402

EXE = os.environ.get("KORVELLA_EXE", "")
PROBE = os.environ.get("KORVELLA_PROBE", "")
TITLE = "Korvella v1.0"
INSTRUCTION = "Введите предложение и нажмите <Enter>"
COUNT_LABEL = "Количество чисел в одном предложении"
PAGES = ["Korvella", "Настройка", "О программе"]
WM_CLOSE = 0x0010


def _fail_setup(message):
    sys.stderr.write("wine e2e set-up: %s\n" % message)
    sys.exit(1)


for _tool in ("Xvfb", "openbox", "xprop", "wine", "wineboot", "wineserver", "xdotool", "xwininfo",
              "import", "setxkbmap", "xset", "xmodmap"):
    if shutil.which(_tool) is None:
        _fail_setup("%s is missing; scripts/deps.sh windows installs it" % _tool)
for _name, _path in (("KORVELLA_EXE", EXE), ("KORVELLA_PROBE", PROBE)):
    if not _path or not os.path.isfile(_path):
        _fail_setup("%s must name the built program (got %r)" % (_name, _path))


def wait_for(predicate, timeout, what="the condition"):
    """predicate's first true value within `timeout` seconds; fails the test otherwise."""
    deadline = time.monotonic() + timeout
    while True:
        value = predicate()
        if value:
            return value
        if time.monotonic() > deadline:
            raise AssertionError("timed out after %ss waiting for %s" % (timeout, what))
        time.sleep(0.05)


# A drill sentence: numbers 0..999 without leading zeros, each followed by a full stop.
_SENTENCE = re.compile(r"(?:(?:0|[1-9][0-9]{0,2})\.)*")


def is_sentence(text, count=None):
    if text is None or not _SENTENCE.fullmatch(text):
        return False
    return count is None or text.count(".") == count


KEYPAD = {str(d): "KP_%d" % d for d in range(10)}
KEYPAD["."] = "KP_Decimal"


class Probe:
    """probe.exe, kept running for the whole session: one command a line, one JSON answer."""

    def __init__(self, env):
        self.proc = subprocess.Popen(["wine", PROBE], env=env, stdin=subprocess.PIPE,
                                     stdout=subprocess.PIPE, stderr=subprocess.DEVNULL)
        self._buffer = b""

    def ask(self, line, timeout=30):
        self.proc.stdin.write(line.encode("utf-8") + b"\n")
        self.proc.stdin.flush()
        deadline = time.monotonic() + timeout
        while b"\n" not in self._buffer:
            left = deadline - time.monotonic()
            ready, _, _ = select.select([self.proc.stdout], [], [], max(left, 0))
            if not ready:
                raise AssertionError("the probe did not answer %r in %ss" % (line, timeout))
            chunk = os.read(self.proc.stdout.fileno(), 1 << 20)
            if not chunk:
                raise AssertionError("the probe ended while asked %r" % line)
            self._buffer += chunk
        answer, self._buffer = self._buffer.split(b"\n", 1)
        return json.loads(answer.decode("utf-8"))

    def close(self):
        if self.proc.poll() is None:
            try:
                self.ask("quit", timeout=10)
            except (AssertionError, OSError):
                pass
            try:
                self.proc.wait(10)
            except subprocess.TimeoutExpired:
                self.proc.kill()
                self.proc.wait()
        for pipe in (self.proc.stdin, self.proc.stdout):
            try:
                pipe.close()
            except OSError:
                pass  # the probe is gone; nothing is waiting on what it did not read


class Image:
    """An RGB screenshot of the whole screen."""

    def __init__(self, width, height, data):
        self.width, self.height, self.data = width, height, data

    def pixel(self, x, y):
        i = (y * self.width + x) * 3
        return self.data[i], self.data[i + 1], self.data[i + 2]

    def ink(self, rect, is_ink):
        """The points in `rect` (left, top, right, bottom; right and bottom excluded) whose
        colour is_ink accepts."""
        left, top, right, bottom = rect
        return [(x, y) for y in range(max(top, 0), min(bottom, self.height))
                for x in range(max(left, 0), min(right, self.width)) if is_ink(self.pixel(x, y))]

    def save(self, path, rect=None):
        left, top, right, bottom = rect or (0, 0, self.width, self.height)
        subprocess.run(["convert", "-size", "%dx%d" % (self.width, self.height), "-depth", "8",
                        "rgb:-", "-crop", "%dx%d+%d+%d" % (right - left, bottom - top, left, top),
                        "+repage", path], input=self.data, check=True)


def dark(rgb):
    """Text ink: the system's black window text (the size grip's dots are grey and white)."""
    return max(rgb) < 90


class Session:
    """An Xvfb with openbox, and a wine prefix made for this session whose user locale is
    `lang`'s (en-US, a 12-hour clock, unless given) and whose density is `dpi`."""

    def __init__(self, dpi=96, lang="en_US.UTF-8"):
        self.lang = lang
        self.tmp = tempfile.mkdtemp(prefix="korvella-wine-")
        self.env = {}
        self._servers = []
        self.probe = None
        self.apps = []
        try:
            self._start(dpi)
        except BaseException:
            self.close()
            raise

    def _start(self, dpi):
        self.env = {k: v for k, v in os.environ.items()
                    if not k.startswith("LC_") and k not in ("WAYLAND_DISPLAY", "WINEPREFIX")}
        self.env.update(
            WINEPREFIX=os.path.join(self.tmp, "prefix"), WINEDEBUG="-all",
            # Else a new prefix offers to download Mono and Gecko, and writes menu entries
            # into the host's home.
            WINEDLLOVERRIDES="mscoree,mshtml=;winemenubuilder.exe=d",
            # Wine copies LANG into the prefix when it is made and at the first start after a
            # change: the same at every start.
            LANG=self.lang,
            # Wine links the prefix's Documents, Desktop, ... into HOME: one of our own, not
            # the user's, and not the folder that holds the prefix.
            HOME=os.path.join(self.tmp, "home"))
        os.makedirs(self.env["HOME"])
        self.env["DISPLAY"] = self._start_xvfb()
        self._servers.append(subprocess.Popen(
            ["openbox", "--sm-disable"], env=self.env, stdout=subprocess.DEVNULL,
            stderr=subprocess.DEVNULL))
        wait_for(lambda: "_NET_SUPPORTING_WM_CHECK(WINDOW)" in self.run(
            ["xprop", "-root", "_NET_SUPPORTING_WM_CHECK"], check=False), 20, "openbox")
        # To a file, not a pipe: the services wineboot leaves running hold its output open
        # for seconds after it has finished.
        with open(os.path.join(self.tmp, "wineboot.log"), "wb") as log:
            if subprocess.run(["wineboot", "-i"], env=self.env, stdout=log, stderr=log,
                              timeout=120).returncode != 0:
                _fail_setup("wineboot -i failed; see %s" % log.name)
        self.set_dpi(dpi)
        # Keypad digits type nothing unless NumLock is on.
        if re.search(r"Num Lock:\s+off", self.run(["xset", "q"])):
            self.xdotool("key", "Num_Lock")
        self.probe = Probe(self.env)

    def _start_xvfb(self):
        """An Xvfb of its own (tests/support/xvfb.py); its display name."""
        xvfb, name = xvfb_server.start(["-screen", "0", "1024x768x24", "-nolisten", "tcp",
                                        "-noreset"], _fail_setup)
        self._servers.append(xvfb)
        return name

    def run(self, args, check=True, timeout=60, input_bytes=None):
        result = subprocess.run(args, env=self.env, capture_output=True, timeout=timeout,
                                input=input_bytes)
        if check and result.returncode != 0:
            raise AssertionError("%s failed (%d): %s" % (" ".join(args), result.returncode,
                                                         result.stderr.decode(errors="replace")))
        return result.stdout.decode("utf-8", errors="replace")

    def xdotool(self, *args):
        return self.run(["xdotool", *args])

    def set_dpi(self, dpi):
        """The prefix's density, read by programs started after the change."""
        self.dpi = dpi
        self.run(["wine", "reg", "add", r"HKCU\Control Panel\Desktop", "/v", "LogPixels",
                  "/t", "REG_DWORD", "/d", str(dpi), "/f"])

    def set_layout(self, layout):
        self.run(["setxkbmap", layout])
        if re.search(r"Num Lock:\s+off", self.run(["xset", "q"])):
            self.xdotool("key", "Num_Lock")

    def decimal_key(self):
        """The keysym the keypad's decimal key (the one beside KP_0) gives with NumLock on in
        the current layout: KP_Decimal in the US layout, KP_Separator (a comma) in the Russian
        and German ones. Pressing that keysym presses that key."""
        for line in self.run(["xmodmap", "-pke"]).splitlines():
            fields = line.split()
            if fields[:2] == ["keycode", "91"] and len(fields) >= 5:
                return fields[4]
        raise AssertionError("no keypad decimal key in the keyboard map")

    def screenshot(self):
        data = subprocess.run(["import", "-window", "root", "-depth", "8", "rgb:-"],
                              env=self.env, capture_output=True, check=True).stdout
        geometry = self.run(["xwininfo", "-root"])
        width = int(re.search(r"Width: (\d+)", geometry).group(1))
        height = int(re.search(r"Height: (\d+)", geometry).group(1))
        return Image(width, height, data)

    def start(self, exe=None, title=TITLE, lang=None):
        """The program started, its window found. `lang` (a POSIX locale name) starts it in
        that user locale: wine takes LANG into the prefix at the first start after a change, so
        the next start without it is back in en-US."""
        app = App(self, exe or EXE, title, dict(self.env, LANG=lang) if lang else self.env)
        self.apps.append(app)
        return app

    def close(self):
        """Stops everything the session started and removes its folder, prefix and all, even
        after a step of it fails."""
        for step in ([app.kill for app in self.apps]
                     + ([self.probe.close] if self.probe is not None else [])
                     + [self._stop_wine] + [lambda s=s: self._stop(s) for s in
                                            reversed(self._servers)]):
            try:
                step()
            except Exception as error:  # noqa: BLE001 - the rest must still be stopped
                sys.stderr.write("session clean-up: %s\n" % error)
        shutil.rmtree(self.tmp, ignore_errors=True)

    def _stop_wine(self):
        if os.path.isdir(self.env.get("WINEPREFIX", "")):
            subprocess.run(["wineserver", "-k"], env=self.env, capture_output=True, timeout=30)
            subprocess.run(["wineserver", "-w"], env=self.env, capture_output=True, timeout=30)

    @staticmethod
    def _stop(server):
        server.terminate()
        try:
            server.wait(10)
        except subprocess.TimeoutExpired:
            server.kill()
            server.wait()


class App:
    """One run of a program under wine, read through the probe."""

    def __init__(self, session, exe, title, env):
        self.session = session
        self.title = title
        self.log = open(os.path.join(session.tmp, "app-%d.log" % len(session.apps)), "wb")
        self.proc = subprocess.Popen(["wine", exe], env=env, stdout=self.log, stderr=self.log)
        try:
            # A start that also starts wine's server and services again (after a change of the
            # prefix's locale) once took over 30 s on a machine busy with the other tests.
            found = wait_for(lambda: self._visible_window(), 60, "the window %r" % title)
        except AssertionError as error:
            # What wine and the program said is the only clue to why no window came.
            self.log.flush()
            with open(self.log.name, "rb") as said:
                tail = said.read()[-2000:].decode("utf-8", "replace")
            try:
                seen = self.session.probe.ask("find " + title)
            except Exception as probe_error:  # noqa: BLE001 - only a clue for the report
                seen = probe_error
            raise AssertionError("%s; the program %s; the probe finds %r; its output: %r" % (
                error, "ended with %r" % self.proc.poll() if self.proc.poll() is not None
                else "is still running", seen, tail)) from None
        self.hwnd = found["hwnd"]
        self.xid = wait_for(self._x_window, 20, "the window's X window")
        # The controls of the pages not on show are made just after the first frame.
        wait_for(self._pages_made, 20, "the controls of every page")

    def _visible_window(self):
        found = self.session.probe.ask("find " + self.title)
        return found if found["hwnd"] and found["visible"] else None

    def _pages_made(self):
        children = self.dump()["children"]
        parents = {c["parent"] for c in children}
        return all(c["hwnd"] in parents for c in children if c["class"] == "Korvella.Page")

    def _x_window(self):
        out = self.session.run(["xdotool", "search", "--name", "^%s$" % re.escape(self.title)],
                               check=False).split()
        return out[0] if out else None

    # ---- reading ----

    def dump(self):
        answer = self.session.probe.ask("dump " + self.title)
        if answer.get("window") is None:
            raise AssertionError("the window is gone")
        return answer

    def by_hwnd(self, dump, hwnd):
        for child in dump["children"]:
            if child["hwnd"] == hwnd:
                return child
        return None

    def of_class(self, dump, cls):
        return [c for c in dump["children"] if c["class"] == cls]

    def tab_control(self, dump=None):
        return self.of_class(dump or self.dump(), "SysTabControl32")[0]

    def pages(self, dump=None):
        """The page windows, in the order of the tabs: the tab control's siblings or children
        that are not the status bar, among which each page's controls sit."""
        dump = dump or self.dump()
        tabs = self.tab_control(dump)
        rect = tabs["rect"]
        found = [c for c in dump["children"] if c["hwnd"] != tabs["hwnd"]
                 and c["parent"] in (tabs["hwnd"], tabs["parent"])
                 and c["class"] not in ("msctls_statusbar32",)
                 and self._inside(c["rect"], rect) and self._children(dump, c["hwnd"])]
        return found

    @staticmethod
    def _inside(inner, outer):
        return (inner[0] >= outer[0] and inner[1] >= outer[1] and inner[2] <= outer[2]
                and inner[3] <= outer[3])

    @staticmethod
    def _children(dump, hwnd):
        return [c for c in dump["children"] if c["parent"] == hwnd]

    def count_box(self, dump=None):
        dump = dump or self.dump()
        for updown in self.of_class(dump, "msctls_updown32"):
            buddy = self.by_hwnd(dump, updown["buddy"])
            if buddy is not None:
                return buddy
        named = [c for c in self.of_class(dump, "Edit") if c["acc_name"] == COUNT_LABEL]
        if named:
            return named[0]
        raise AssertionError("no count box among %s" % [c["class"] for c in dump["children"]])

    def entry(self, dump=None):
        dump = dump or self.dump()
        count = self.count_box(dump)["hwnd"]
        edits = [c for c in self.of_class(dump, "Edit") if c["hwnd"] != count]
        if len(edits) != 1:
            raise AssertionError("%d entry boxes" % len(edits))
        return edits[0]

    def page_of(self, dump, control):
        """The page window a control sits on."""
        pages = {p["hwnd"] for p in self.pages(dump)}
        hwnd = control["parent"]
        while hwnd and hwnd not in pages:
            parent = self.by_hwnd(dump, hwnd)
            hwnd = parent["parent"] if parent else 0
        return hwnd

    def labels(self, dump, page_index):
        """The static texts on a page, in the order they were made (the picture excluded)."""
        page = self.pages(dump)[page_index]["hwnd"]
        return [c for c in dump["children"] if c["class"] == "Static"
                and self.page_of(dump, c) == page
                and (c["style"] & 0x1F) not in (0x03, 0x0E) and not self._frame(c)]

    @staticmethod
    def _frame(control):
        return 0x04 <= (control["style"] & 0x1F) <= 0x09 or 0x10 <= (control["style"] & 0x1F) <= 0x12

    def sentence_label(self, dump=None):
        dump = dump or self.dump()
        labels = [c for c in self.labels(dump, 0) if c["text"] != INSTRUCTION]
        if not labels:
            raise AssertionError("no sentence label")
        return labels[0]

    def sentence(self):
        return self.sentence_label()["text"]

    def status_bar(self, dump=None):
        return self.of_class(dump or self.dump(), "msctls_statusbar32")[0]

    def status(self):
        return self.status_bar()["status"]

    def text(self, control):
        answer = self.session.probe.ask("text %d" % control["hwnd"])
        if not answer["ok"]:
            raise AssertionError("the control did not answer WM_GETTEXT")
        return answer["text"]

    def set_text(self, control, text):
        """The control's text replaced whole (WM_SETTEXT), as a program sets it; the caret is
        then at its start."""
        path = os.path.join(self.session.tmp, "settext.txt")
        with open(path, "w", encoding="utf-8") as f:
            f.write(text)
        if not self.session.probe.ask("settext %d %s" % (control["hwnd"], path))["ok"]:
            raise AssertionError("the control did not take WM_SETTEXT")

    def focused(self, dump=None):
        dump = dump or self.dump()
        return self.by_hwnd(dump, dump["focus"])

    def selected_page(self):
        return self.tab_control()["selected"]

    def button(self, caption, dump=None):
        for c in self.of_class(dump or self.dump(), "Button"):
            if c["text"] == caption:
                return c
        raise AssertionError("no button %r" % caption)

    # ---- acting, as a person does: X pointer and key events ----

    def activate(self):
        self.session.xdotool("windowactivate", "--sync", self.xid)

    def click_rect(self, rect):
        x, y = (rect[0] + rect[2]) // 2, (rect[1] + rect[3]) // 2
        self.session.xdotool("mousemove", str(x), str(y), "click", "1")

    def click(self, control):
        self.click_rect(control["rect"])

    def show_page(self, index):
        tab = self.tab_control()["tabs"][index]
        self.click_rect(tab["rect"])
        wait_for(lambda: self.selected_page() == index, 10, "the page %s" % PAGES[index])

    def key(self, *keys):
        self.session.xdotool("key", "--delay", "20", *keys)

    def type_keypad(self, text):
        keys = [KEYPAD[c] for c in text]
        for start in range(0, len(keys), 40):
            self.key(*keys[start:start + 40])

    def type_text(self, text):
        self.session.xdotool("type", "--delay", "20", "--", text)

    def wait_entry(self, expected, what=None):
        entry = self.entry()
        try:
            return wait_for(lambda: self.text(entry) == expected, 10, what or repr(expected))
        except AssertionError:
            raise AssertionError("the entry box reads %r, not %r"
                                 % (self.text(entry), expected)) from None

    def complete_sentence(self):
        """Types the sentence on show on the keypad, presses Enter; the new status line."""
        sentence = self.sentence()
        before = self.status()
        self.type_keypad(sentence)
        self.wait_entry(sentence, "the typed sentence")
        self.key("KP_Enter")
        return wait_for(lambda: self.status() != before and self.status(), 10, "a new status")

    def close(self, timeout=20):
        """WM_CLOSE, as the close button sends; the exit code."""
        self.session.probe.ask("post %d %d 0 0" % (self.hwnd, WM_CLOSE))
        try:
            return self.proc.wait(timeout)
        except subprocess.TimeoutExpired:
            self.kill()
            raise AssertionError("the program did not end within %ss of WM_CLOSE" % timeout)

    def kill(self):
        if self.proc.poll() is None:
            self.proc.kill()
            self.proc.wait()
        self.log.close()


def save_page_screenshots(app, image, page, dpi):
    """The window alone into KORVELLA_SCREENSHOT_DIR (the build's) and, when it is set, into
    KORVELLA_DOCS_SCREENSHOTS as windows-<page>-<dpi>.png."""
    rect = app.dump()["window"]["rect"]
    for folder in (os.environ.get("KORVELLA_SCREENSHOT_DIR"),
                   os.environ.get("KORVELLA_DOCS_SCREENSHOTS")):
        if folder:
            os.makedirs(folder, exist_ok=True)
            image.save(os.path.join(folder, "windows-%s-%d.png" % (page, dpi)), rect)


def run_tests(module_globals):
    """unittest main, with a closing line CTest's log and CI both read."""
    import unittest
    suite = unittest.defaultTestLoader.loadTestsFromModule(sys.modules[module_globals["__name__"]])
    result = unittest.TextTestRunner(verbosity=2).run(suite)
    failed = len({id(getattr(test, "test_case", test))
                  for test, _ in result.failures + result.errors})
    print("%d passed, %d failed" % (result.testsRun - failed, failed))
    sys.exit(0 if result.wasSuccessful() and result.testsRun > 0 else 1)

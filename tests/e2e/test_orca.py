"""The drill done by ear: the real screen reader, Orca, against the real program.

Orca logs each utterance as a "SPEECH OUTPUT:" line in its debug file, so no sound device is
needed. Keys are real key events sent by keycode through XTEST with NumLock on, as a keyboard
sends them (xdotool's keypad typing would toggle NumLock around each key, which Orca hears).
Orca's laptop layout is used: its desktop layout takes the keypad for its own commands."""

import json
import os
import pty
import re
import shutil
import subprocess
import sys
import threading
import time
import tty
import unittest

sys.path.insert(0, os.path.dirname(__file__))
import harness  # noqa: E402

INSTRUCTION = "Введите предложение и нажмите <Enter>"
display = None
orca = None
keyboard = None


class Orca:
    """Orca in the display's session, with its own preferences and its debug log read live.

    The log goes to a pseudo-terminal: Orca writes its debug file through Python's buffered
    I/O, which flushes each line only on a terminal."""

    def __init__(self, tmp):
        if shutil.which("orca") is None:
            harness._fail_setup("orca is missing; scripts/deps.sh test installs it")
        home = os.path.join(tmp, "orca-home")
        prefs = os.path.join(home, "prefs")
        os.makedirs(prefs)
        general = {"keyboardLayout": 2, "orcaModifierKeys": ["Caps_Lock", "Shift_Lock"],
                   "enableSpeech": True, "speechServerFactory": "speechdispatcherfactory"}
        settings = {"general": general, "pronunciations": {}, "keybindings": {},
                    "profiles": {"default": dict(general, profile=["Default", "default"])}}
        with open(os.path.join(prefs, "user-settings.conf"), "w") as f:
            json.dump(settings, f)
        # The test holds the terminal's far end open too: a terminal whose every far end is
        # closed reads as an error, and Orca opens it only some time after it starts.
        self._master, self._slave = pty.openpty()
        tty.setraw(self._slave)
        self._chunks = []
        self._lock = threading.Lock()
        threading.Thread(target=self._pump, daemon=True).start()
        env = dict(os.environ, HOME=home, XDG_CONFIG_HOME=os.path.join(home, "config"),
                   XDG_DATA_HOME=os.path.join(home, "data"))
        self.out = open(os.path.join(tmp, "orca.out"), "w+")
        command = ["orca", "-u", prefs, "--debug-file", os.ttyname(self._slave)]
        self.proc = subprocess.Popen(command, env=env, stdout=self.out,
                                     stderr=subprocess.STDOUT)
        try:
            harness.wait_for(self._ready, 60, "Orca to start listening")
        except AssertionError:
            self.out.seek(0)
            self.close()
            harness._fail_setup("Orca did not start (only one runs per user at a time): %s\n%s"
                                % (self.out.read().strip(), self.log()[-3000:]))
        harness.wait_for(lambda: "Screen reader on." in self.spoken(), 10, "Orca's greeting")

    def _pump(self):
        while True:
            try:
                data = os.read(self._master, 65536)
            except OSError:
                return
            if not data:
                return
            with self._lock:
                self._chunks.append(data)

    def log(self):
        with self._lock:
            return b"".join(self._chunks).decode("utf-8", "replace")

    def _ready(self):
        if self.proc.poll() is not None:
            raise AssertionError("Orca exited with %s" % self.proc.returncode)
        return "ORCA: Starting registry" in self.log()

    def settle(self, quiet=0.3, timeout=10):
        """Waits until Orca has handled what came in: its log stays still for quiet seconds.

        A user hears each key's echo before the next command; a key sent while Orca still
        handles the typing before it makes Orca read that typing out as text put in by the
        program."""
        deadline = time.monotonic() + timeout
        size, since = len(self.log()), time.monotonic()
        while time.monotonic() < deadline:
            time.sleep(0.05)
            now = len(self.log())
            if now != size:
                size, since = now, time.monotonic()
            elif time.monotonic() - since >= quiet:
                return
        raise AssertionError("Orca kept busy for %s s" % timeout)

    def spoken(self):
        """Every utterance so far, as Orca passed it to speech."""
        return [m.group(1).strip() for m in
                re.finditer(r"SPEECH OUTPUT: '(.*?)' ?\{", self.log())]

    def since(self, mark):
        return self.spoken()[mark:]

    def mark(self):
        return len(self.spoken())

    def wait_said(self, mark, predicate, what, timeout=15):
        """Waits until the utterances after mark satisfy predicate; returns them."""
        return harness.wait_for(lambda: predicate(self.since(mark)) and self.since(mark),
                                timeout, "Orca to say %s" % what)

    def close(self):
        if self.proc.poll() is None:
            self.proc.terminate()
            try:
                self.proc.wait(3)
            except subprocess.TimeoutExpired:
                self.proc.kill()
                self.proc.wait()
        os.close(self._slave)
        os.close(self._master)


def setUpModule():
    global display, orca, keyboard
    display = harness.Display(dpi=96)
    keyboard = harness.Keyboard()
    keyboard.num_lock_on()
    try:
        orca = Orca(display.tmp)
    except SystemExit:
        display.close()
        raise


def tearDownModule():
    # KORVELLA_ORCA_LOG names a file to keep Orca's whole debug log in.
    if os.environ.get("KORVELLA_ORCA_LOG"):
        with open(os.environ["KORVELLA_ORCA_LOG"], "w") as f:
            f.write(orca.log())
    orca.close()
    display.close()


def said_after(utterances, first):
    """The utterances that follow the first one equal to first, or None."""
    return utterances[utterances.index(first) + 1:] if first in utterances else None


class ByEar(unittest.TestCase):
    def setUp(self):
        self.mark = orca.mark()
        self.app = harness.Korvella(env={"LC_ALL": "C.UTF-8"})

    def tearDown(self):
        self.assertEqual(self.app.close(), 0, "the program exits with code 0")

    def entry_text(self):
        return self.app.text_of(self.app.entry())

    def wait_entry(self, text, what):
        """Waits for the entry box to hold text; a timeout names what it held and what the
        program wrote (Qt's bridge reports keys it gave up waiting on)."""
        try:
            harness.wait_for(lambda: self.entry_text() == text, 10, what)
        except AssertionError as error:
            raise AssertionError("%s; the entry box held %r; the program wrote:\n%s"
                                 % (error, self.entry_text(), self.app.output())) from None

    def hear_sentence_after(self, mark, cue, what):
        """Waits for the sentence on show to be spoken after the utterance cue."""
        said = orca.wait_said(mark, lambda u: self.app.sentence() in (said_after(u, cue) or []),
                              what)
        after = said_after(said, cue)
        others = [u for u in after if harness.is_sentence(u, 3) and u != self.app.sentence()]
        self.assertEqual(others, [], "no other sentence is spoken: %r" % said)
        return said

    def test_drill_by_ear(self):
        # Opening: the window, the entry box, then the sentence dealt as it took the focus.
        entry = INSTRUCTION + " text."
        opening = self.hear_sentence_after(self.mark, entry, "the sentence as the window opens")
        window = "Korvella v1.0 frame."
        self.assertIn(window, opening)
        start = opening.index(window)
        self.assertEqual(opening[start:start + 3], [window, entry, self.app.sentence()],
                         "the window, the entry box and the sentence, with nothing between")

        # A mismatch (no final full stop) says nothing but the key's own echo.
        sentence = self.app.sentence()
        keyboard.type_keypad(sentence[:-1])
        self.wait_entry(sentence[:-1], "the typed digits")
        orca.settle()
        mark = orca.mark()
        keyboard.press("KP_Enter")
        orca.wait_said(mark, lambda u: "return" in u, "the Enter key's echo")
        keyboard.type_keypad(".")
        said = orca.wait_said(mark, lambda u: "dot" in u, "the decimal key's echo")
        self.assertEqual(said, ["return", "dot"], "a mismatch is not announced")
        self.wait_entry(sentence, "the whole sentence typed")
        orca.settle()

        # A completion: the new sentence, then the timing message, after the Enter key's echo.
        mark = orca.mark()
        keyboard.press("KP_Enter")
        harness.wait_for(lambda: self.app.sentence() != sentence, 10, "a new sentence")
        message = self.app.sentence() + " You time is:..."
        said = orca.wait_said(mark, lambda u: message in u, "the new sentence and the timing")
        self.assertEqual(said[0], "return", said)
        self.assertEqual(self.app.status(), "You time is:...")

        # Orca+/ twice (CapsLock is the Orca key of the laptop layout) reads the status bar.
        mark = orca.mark()
        keyboard.press("slash", "slash", held=("Caps_Lock",))
        said = orca.wait_said(mark, lambda u: "You time is:..." in u, "the status bar")
        self.assertIn("statusbar.", said)
        # The command's key releases are still with Orca; a digit typed meanwhile can be lost
        # in Qt's bridge (see tests/e2e/CMakeLists.txt).
        orca.settle()

        # Something other than the sentence in the box, Tab away and back: a new sentence.
        keyboard.type_keypad("1")
        self.wait_entry("1", "1 in the entry box")
        orca.settle()
        sentence = self.app.sentence()
        mark = orca.mark()
        keyboard.press("Tab")
        orca.wait_said(mark, lambda u: "Korvella page tab list." in u, "the page tabs")
        self.assertFalse(self.app.entry_state_focused())
        mark = orca.mark()
        keyboard.press("Tab", held=("Shift_L",))
        harness.wait_for(self.app.entry_state_focused, 10, "the entry box focused again")
        harness.wait_for(lambda: self.app.sentence() != sentence, 10, "a new sentence")
        self.hear_sentence_after(mark, entry, "the new sentence on coming back")

        # A second completion names the first one's time after the "...".
        sentence = self.app.sentence()
        keyboard.press("BackSpace")
        self.wait_entry("", "an empty entry box")
        keyboard.type_keypad(sentence)
        self.wait_entry(sentence, "the typed sentence")
        orca.settle()
        mark = orca.mark()
        keyboard.press("KP_Enter")
        harness.wait_for(lambda: self.app.sentence() != sentence, 10, "a new sentence")
        # Orca ends an utterance that does not end in punctuation with a full stop.
        timing = re.compile(r"^%s You time is:\.\.\.%s\.?$"
                            % (re.escape(self.app.sentence()), harness.TIME))
        orca.wait_said(mark, lambda u: any(timing.match(x) for x in u),
                       "the new sentence and the first completion's time")
        self.assertTrue(harness.Keyboard.num_lock(), "keys sent by keycode leave NumLock on")


if __name__ == "__main__":
    harness.run_tests(globals())

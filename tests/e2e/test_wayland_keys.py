"""The keypad's decimal key under Wayland, with real keys: weston runs in a window of an Xvfb
whose keyboard has the layout, and keys go to it by keycode through XTEST with NumLock on, so
the layout decides what each key types (a comma under ru, de and pl), and the program must still
type a full stop into the entry box. Each layout runs twice: Qt's own keyboard handling, and
ibus with the layout's xkb engine (GNOME's path). One weston per layout, each in a process of its
own (a process reaches one accessibility bus)."""

import os
import re
import subprocess
import sys
import unittest

sys.path.insert(0, os.path.dirname(__file__))
import harness  # noqa: E402

LAYOUTS = {"ru": "xkb:ru::rus", "de": "xkb:de::deu", "pl": "xkb:pl::pol"}
LAYOUT = os.environ.get("KORVELLA_LAYOUT")

display = None
keyboard = None


def weston_window():
    """weston's own window on the Xvfb: the root's one mapped child."""
    from Xlib import X, display as xdisplay
    conn = xdisplay.Display()
    try:
        for child in conn.screen().root.query_tree().children:
            if child.get_attributes().map_state == X.IsViewable:
                return child.id
        return None
    finally:
        conn.close()


def setUpModule():
    global display, keyboard
    display = harness.Display(nested_layout=LAYOUT)
    keyboard = harness.Keyboard()
    keyboard.num_lock_on()
    window = harness.wait_for(weston_window, 20, "weston's window")
    harness.xdotool("windowfocus", "--sync", str(window))
    # weston takes the keyboard's locks from the first input event it sees: a Shift press, which
    # types nothing. (A click there is weston's to place, and it put one on the panel's terminal
    # launcher: a terminal that opens late takes the keyboard focus from the program mid-row.)
    keyboard.press("Shift_L")


def windows_of_others(app):
    """The captions of the compositor's top-level windows that are not the program's: any of
    them could hold the keyboard focus that the typed keys need."""
    graph = subprocess.run(["weston-debug", "scene-graph"], capture_output=True, text=True,
                           timeout=10, check=True).stdout
    return sorted(caption for pid, caption in
                  re.findall(r"PID (\d+), .*top-level window '([^']*)'", graph)
                  if int(pid) != app.proc.pid)


def tearDownModule():
    display.close()


def focused_input_context(address):
    """The object path of the input context ibus has focused, or None when it cannot tell."""
    result = subprocess.run(
        ["gdbus", "call", "--address", address, "--dest", "org.freedesktop.IBus",
         "--object-path", "/org/freedesktop/IBus", "--method",
         "org.freedesktop.DBus.Properties.Get", "org.freedesktop.IBus", "CurrentInputContext"],
        capture_output=True, text=True, timeout=10)
    m = re.search(r"objectpath '([^']*)'", result.stdout)
    return m.group(1) if m else None


class WaylandKeypad(unittest.TestCase):
    def start(self, env):
        app = harness.Korvella(env=dict({"QT_QPA_PLATFORM": "wayland", "DISPLAY": None,
                                         "LC_ALL": "C.UTF-8"}, **env))
        harness.wait_for(app.entry_state_focused, 20, "the entry box focused")
        return app

    def complete_a_row(self, app):
        try:
            self.type_a_row(app)
        except AssertionError as error:
            # Keys that went astray: say where they could have gone.
            others = windows_of_others(app)
            if others:
                raise AssertionError("%s; the compositor also shows %s, which may have taken "
                                     "the keyboard focus" % (error, others)) from error
            raise

    def type_a_row(self, app):
        keyboard.type_keypad("7.")
        # The keypad's decimal key is a full stop in the entry box.
        app.wait_entry("7.")
        keyboard.press("BackSpace", "BackSpace")
        app.wait_entry("")
        sentence = app.sentence()
        keyboard.type_keypad(sentence)
        app.wait_entry(sentence)
        keyboard.press("KP_Enter")
        harness.wait_for(lambda: app.status() == "You time is:...", 10, "the row completed")
        self.assertTrue(harness.is_sentence(app.sentence(), 3))
        self.assertNotEqual(app.sentence(), sentence, "a fresh row")
        self.assertEqual(windows_of_others(app), [], "no other window to take the keys")

    def test_keypad_completes_a_row(self):
        app = self.start({"QT_IM_MODULE": None})
        try:
            self.complete_a_row(app)
        finally:
            app.close()

    def test_keypad_completes_a_row_through_ibus(self):
        daemon = subprocess.Popen(["ibus-daemon", "--replace", "--panel=disable"],
                                  stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
        try:
            engine = LAYOUTS[LAYOUT]
            harness.wait_for(lambda: subprocess.run(["ibus", "engine", engine],
                                                    capture_output=True).returncode == 0,
                             20, "ibus's engine %s" % engine)
            # Where the daemon listens, said outright: Qt would look for it by the X display.
            address = subprocess.run(["ibus", "address"], capture_output=True, text=True,
                                     check=True).stdout.strip()
            before = focused_input_context(address)
            app = self.start({"QT_IM_MODULE": "ibus", "IBUS_ADDRESS": address})
            try:
                # The program talks to ibus: its input context is on ibus's bus, and ibus has
                # it focused (keys typed before then would skip ibus).
                harness.wait_for(lambda: app._maps_library("libibusplatforminputcontext"), 10,
                                 "Qt's ibus input context")
                harness.wait_for(lambda: focused_input_context(address) not in (before, None),
                                 10, "the program's input context focused in ibus")
                self.complete_a_row(app)
            finally:
                app.close()
        finally:
            daemon.terminate()
            daemon.wait(10)


if __name__ == "__main__":
    if LAYOUT is None:
        harness.run_each_density(__file__, sorted(LAYOUTS), "KORVELLA_LAYOUT", "layout %s")
    else:
        harness.run_tests(globals())

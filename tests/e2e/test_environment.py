"""The program in the desktop around it: without a usable display it says so in one line and
exits with code 1; with one, its window carries the identity its desktop entry names (WM_CLASS
on X11, the app id on Wayland), so docks show its icon and group it with its launcher."""

import os
import re
import shutil
import socket
import subprocess
import sys
import tempfile
import unittest

sys.path.insert(0, os.path.dirname(__file__))
import harness  # noqa: E402

DESKTOP_FILE = os.path.join(os.path.dirname(__file__), "..", "..", "packaging",
                            "example.korvella.Korvella.desktop")
ADVICE = "; Korvella needs a graphical desktop session."


def desktop_entry():
    entry = {}
    with open(DESKTOP_FILE, encoding="utf-8") as f:
        for line in f:
            key, sep, value = line.rstrip("\n").partition("=")
            if sep:
                entry[key] = value
    return entry


def dead_x_display():
    """A display number no X server has (no socket, no lock file)."""
    for number in range(4100, 4200):
        if not (os.path.exists("/tmp/.X11-unix/X%d" % number)
                or os.path.exists("/tmp/.X%d-lock" % number)):
            return ":%d" % number
    raise AssertionError("no free display number")


class NoDisplay(unittest.TestCase):
    @classmethod
    def setUpClass(cls):
        cls.runtime = tempfile.mkdtemp(prefix="korvella-nodisplay-")
        os.chmod(cls.runtime, 0o700)
        # A compositor that has gone away: its socket file is left, nobody listens on it.
        gone = socket.socket(socket.AF_UNIX, socket.SOCK_STREAM)
        gone.bind(os.path.join(cls.runtime, "wayland-gone"))
        gone.close()

    @classmethod
    def tearDownClass(cls):
        shutil.rmtree(cls.runtime, ignore_errors=True)

    def run_without_display(self, variables):
        env = {"PATH": os.environ.get("PATH", "/usr/bin:/bin"), "HOME": self.runtime,
               "XDG_RUNTIME_DIR": self.runtime, "LC_ALL": "C.UTF-8"}
        env.update(variables)
        return subprocess.run([harness.BINARY], env=env, capture_output=True, text=True,
                              timeout=60, stdin=subprocess.DEVNULL)

    def test_one_line_and_exit_code_1(self):
        dead = dead_x_display()
        cases = [
            ({}, "cannot open a display: neither DISPLAY nor WAYLAND_DISPLAY is set"),
            ({"DISPLAY": "garbage"}, 'cannot open the X display "garbage"'),
            ({"DISPLAY": dead}, 'cannot open the X display "%s"' % dead),
            ({"QT_QPA_PLATFORM": "xcb", "DISPLAY": dead},
             'cannot open the X display "%s"' % dead),
            ({"QT_QPA_PLATFORM": "wayland", "WAYLAND_DISPLAY": "wayland-gone"},
             'cannot open the Wayland display "wayland-gone"'),
            ({"QT_QPA_PLATFORM": "wayland", "WAYLAND_DISPLAY": "wayland-never"},
             'cannot open the Wayland display "wayland-never"'),
            ({"WAYLAND_DISPLAY": "wayland-gone", "DISPLAY": dead},
             'cannot open the Wayland display "wayland-gone" or the X display "%s"' % dead),
        ]
        for variables, problem in cases:
            with self.subTest(env=variables):
                result = self.run_without_display(variables)
                self.assertEqual(result.returncode, 1, "exit code 1, no abort: %r" % result)
                self.assertEqual(result.stderr, "korvella: %s%s\n" % (problem, ADVICE))
                self.assertEqual(result.stdout, "")


def start(variables):
    """The program on the display this process is set up for. (No accessibility here: each
    display class brings its own session bus, and pyatspi keeps the first one it met.)"""
    return subprocess.Popen([harness.BINARY], env=dict(os.environ, **variables),
                            stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)


def stop(proc):
    proc.terminate()
    try:
        proc.wait(10)
    except subprocess.TimeoutExpired:
        proc.kill()
        proc.wait()


class X11Identity(unittest.TestCase):
    @classmethod
    def setUpClass(cls):
        cls.display = harness.Display(dpi=96)

    @classmethod
    def tearDownClass(cls):
        cls.display.close()

    def test_wm_class_matches_the_desktop_entry(self):
        proc = start({"QT_QPA_PLATFORM": "xcb", "LC_ALL": "C.UTF-8"})
        try:
            window = harness.wait_for(lambda: subprocess.run(
                ["xdotool", "search", "--onlyvisible", "--pid", str(proc.pid), "--name",
                 "^Korvella v1.0$"], capture_output=True, text=True).stdout.split(), 20,
                "the Korvella window")[0]
            out = subprocess.run(["xprop", "-id", window, "WM_CLASS"], check=True,
                                 capture_output=True, text=True).stdout
        finally:
            stop(proc)
        m = re.fullmatch(r'WM_CLASS\(STRING\) = "([^"]*)", "([^"]*)"\n', out)
        self.assertIsNotNone(m, out)
        self.assertEqual(m.group(2), desktop_entry().get("StartupWMClass"))
        self.assertEqual(m.groups(), ("korvella", "korvella"))


class WaylandIdentity(unittest.TestCase):
    @classmethod
    def setUpClass(cls):
        cls.display = harness.Display(wayland=True)

    @classmethod
    def tearDownClass(cls):
        cls.display.close()

    def test_app_id_names_the_desktop_entry(self):
        proc = start({"QT_QPA_PLATFORM": "wayland", "LC_ALL": "C.UTF-8"})
        pattern = re.compile(r"PID %d, .*top-level window 'Korvella v1\.0' of ([^,]*)," %
                             proc.pid)

        def app_id():
            # The compositor's own account of its windows, through its debug protocol.
            graph = subprocess.run(["weston-debug", "scene-graph"], capture_output=True,
                                   text=True, timeout=10).stdout
            m = pattern.search(graph)
            return m.group(1) if m else None

        try:
            found = harness.wait_for(app_id, 20, "the window in weston's scene graph")
        finally:
            stop(proc)
        self.assertEqual(found + ".desktop", os.path.basename(DESKTOP_FILE))


if __name__ == "__main__":
    harness.run_tests(globals())

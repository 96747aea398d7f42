"""The NSIS installer in a throw-away wine prefix: a silent install puts the program, its
licence and README, a Start-menu shortcut, an uninstaller and the Add/Remove Programs entry in
place; the installed program starts and closes; a silent uninstall takes all of it away."""

import glob
import os
import subprocess
import sys
import tempfile
import unittest

sys.path.insert(0, os.path.dirname(__file__))
import winharness as h  # noqa: E402

CPACK = os.environ.get("KORVELLA_CPACK", "cpack")
CONFIG = os.environ.get("KORVELLA_CPACK_CONFIG", "")
UNINSTALL_KEY = r"HKLM\Software\Microsoft\Windows\CurrentVersion\Uninstall\Korvella"
session = None
installer = None


def setUpModule():
    global session, installer
    if not os.path.isfile(CONFIG):
        h._fail_setup("KORVELLA_CPACK_CONFIG must name the build's CPackConfig.cmake")
    out = tempfile.mkdtemp(prefix="korvella-nsis-")
    result = subprocess.run([CPACK, "-G", "NSIS", "--config", CONFIG, "-B", out],
                            capture_output=True, text=True)
    if result.returncode != 0:
        h._fail_setup("cpack -G NSIS failed:\n%s%s" % (result.stdout, result.stderr))
    found = glob.glob(os.path.join(out, "*.exe"))
    if len(found) != 1:
        h._fail_setup("cpack made %s" % found)
    installer = found[0]
    session = h.Session(dpi=96)
    session.installer_dir = out


def tearDownModule():
    session.close()
    subprocess.run(["rm", "-rf", session.installer_dir], check=True)


def drive_c(*parts):
    return os.path.join(session.env["WINEPREFIX"], "drive_c", *parts)


def shortcuts():
    """Korvella's Start-menu shortcuts, for all users or for this one."""
    menus = [drive_c("ProgramData", "Microsoft", "Windows", "Start Menu", "Programs")]
    menus += glob.glob(drive_c("users", "*", "AppData", "Roaming", "Microsoft", "Windows",
                               "Start Menu", "Programs"))
    return [path for menu in menus for path in glob.glob(os.path.join(menu, "*", "Korvella.lnk"))
            + glob.glob(os.path.join(menu, "Korvella.lnk"))]


def registry(key):
    """`wine reg query` of the key, or None when it does not exist."""
    result = subprocess.run(["wine", "reg", "query", key], env=session.env, capture_output=True)
    return result.stdout.decode("utf-8", errors="replace") if result.returncode == 0 else None


class Installer(unittest.TestCase):
    def test_install_run_uninstall(self):
        folder = drive_c("Program Files", "Korvella")
        self.assertFalse(os.path.exists(folder))
        status = subprocess.run(["wine", installer, "/S"], env=session.env, timeout=120,
                                stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL).returncode
        self.assertEqual(status, 0, "the silent install succeeds")
        for name in ("korvella.exe", "LICENSE.txt", "README.md", "Uninstall.exe"):
            self.assertTrue(os.path.isfile(os.path.join(folder, name)), name)
        self.assertEqual(len(shortcuts()), 1, "one Start-menu shortcut")
        entry = registry(UNINSTALL_KEY)
        self.assertIsNotNone(entry, "the Add/Remove Programs entry")
        for value in ("DisplayName    REG_SZ    Korvella", "DisplayVersion    REG_SZ    1.0",
                      "Publisher    REG_SZ    Korvella", "korvella.exe", "Uninstall.exe"):
            self.assertIn(value, entry)
        self.assertRegex(entry, r"DisplayIcon\s+REG_SZ\s+C:\\Program Files\\Korvella\\korvella.exe")

        app = session.start(os.path.join(folder, "korvella.exe"))
        self.assertTrue(h.is_sentence(app.sentence(), 3))
        self.assertEqual(app.close(), 0)

        # The uninstaller copies itself elsewhere and returns at once: wait for its work.
        subprocess.run(["wine", os.path.join(folder, "Uninstall.exe"), "/S"], env=session.env,
                       timeout=120, stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
        gone = h.wait_for(lambda: not os.path.exists(folder) and not shortcuts()
                          and registry(UNINSTALL_KEY) is None, 60, "the installation gone")
        self.assertTrue(gone)


if __name__ == "__main__":
    h.run_tests(globals())

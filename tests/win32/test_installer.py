"""The NSIS installer in a throw-away wine prefix, read back as Windows reads it: a silent install
puts the program, its licence and README, one Start-menu shortcut (no "Uninstall" one), an
uninstaller and the uninstall entry in place, the entry's values of the types Windows expects;
the installed program starts and closes; installing again, and a newer version over it, keeps
one entry; the entry's quiet uninstall command takes all of it away, registry keys included."""

import glob
import os
import re
import shlex
import subprocess
import sys
import tempfile
import unittest

sys.path.insert(0, os.path.dirname(__file__))
import winharness as h  # noqa: E402

CPACK = os.environ.get("KORVELLA_CPACK", "cpack")
CONFIG = os.environ.get("KORVELLA_CPACK_CONFIG", "")
UNINSTALL = r"HKLM\Software\Microsoft\Windows\CurrentVersion\Uninstall"
UNINSTALL_KEY = UNINSTALL + r"\Korvella"
# The installer of this build, and one of a later version made from the same build for this
# test only.
NEWER_VERSION = "1.0.99"
session = None
installers = {}


def pack(out, config):
    result = subprocess.run([CPACK, "-G", "NSIS", "--config", config, "-B", out],
                            capture_output=True, text=True)
    if result.returncode != 0:
        h._fail_setup("cpack -G NSIS failed:\n%s%s" % (result.stdout, result.stderr))
    found = glob.glob(os.path.join(out, "*.exe"))
    if len(found) != 1:
        h._fail_setup("cpack made %s" % found)
    return found[0]


def setUpModule():
    global session
    if not os.path.isfile(CONFIG):
        h._fail_setup("KORVELLA_CPACK_CONFIG must name the build's CPackConfig.cmake")
    out = tempfile.mkdtemp(prefix="korvella-nsis-")
    installers["this"] = pack(os.path.join(out, "this"), CONFIG)
    # The build's own configuration with a later version.
    newer = os.path.join(out, "CPackConfig-newer.cmake")
    with open(CONFIG, encoding="utf-8") as f, open(newer, "w", encoding="utf-8") as g:
        g.write(f.read() + '\nset(CPACK_PACKAGE_VERSION "%s")\n'
                'set(CPACK_PACKAGE_FILE_NAME "korvella-%s-test")\n' % (NEWER_VERSION, NEWER_VERSION))
    installers["newer"] = pack(os.path.join(out, "newer"), newer)
    session = h.Session(dpi=96)
    session.installer_dir = out


def tearDownModule():
    session.close()
    subprocess.run(["rm", "-rf", session.installer_dir], check=True)


def drive_c(*parts):
    return os.path.join(session.env["WINEPREFIX"], "drive_c", *parts)


def start_menus():
    """The Start menu's program folders, for all users and for this one."""
    return [drive_c("ProgramData", "Microsoft", "Windows", "Start Menu", "Programs")] + glob.glob(
        drive_c("users", "*", "AppData", "Roaming", "Microsoft", "Windows", "Start Menu",
                "Programs"))


def shortcuts():
    """Every shortcut in the Start menu's Korvella folders, and Korvella's own anywhere."""
    found = []
    for menu in start_menus():
        found += glob.glob(os.path.join(menu, "Korvella", "*.lnk"))
        found += glob.glob(os.path.join(menu, "Korvella.lnk"))
    return found


def registry(key):
    """`wine reg query` of the key, or None when it does not exist."""
    result = subprocess.run(["wine", "reg", "query", key], env=session.env, capture_output=True)
    return result.stdout.decode("utf-8", errors="replace") if result.returncode == 0 else None


def values(key):
    """The key's values: name -> (type, data)."""
    found = {}
    for line in (registry(key) or "").splitlines():
        m = re.match(r"\s+(\S+)\s+(REG_\w+)\s+(.*?)\s*$", line)
        if m:
            found[m.group(1)] = (m.group(2), m.group(3))
    return found


def entries():
    """The names of the uninstall entries that are Korvella's (by name or display name)."""
    names = [line.strip().rsplit("\\", 1)[1] for line in (registry(UNINSTALL) or "").splitlines()
             if re.match(r"\s*HKEY_LOCAL_MACHINE\\.*\\Uninstall\\[^\\]+$", line, re.I)]
    return [n for n in names if "korvella" in n.lower()
            or values(UNINSTALL + "\\" + n).get("DisplayName", ("", ""))[1] == "Korvella"]


def folder_kb(folder):
    total = sum(os.path.getsize(os.path.join(d, f)) for d, _, files in os.walk(folder)
                for f in files)
    return total / 1024


def install(name):
    status = subprocess.run(["wine", installers[name], "/S"], env=session.env, timeout=120,
                            stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL).returncode
    if status != 0:
        raise AssertionError("the silent install of %s ended with %d" % (name, status))


class Installer(unittest.TestCase):
    def check_installed(self, version):
        folder = drive_c("Program Files", "Korvella")
        for name in ("korvella.exe", "LICENSE.txt", "README.md", "Uninstall.exe"):
            self.assertTrue(os.path.isfile(os.path.join(folder, name)), name)
        self.assertEqual([os.path.basename(s) for s in shortcuts()], ["Korvella.lnk"],
                         "one Start-menu shortcut, the program's")
        self.assertEqual(entries(), ["Korvella"], "one uninstall entry")
        entry = values(UNINSTALL_KEY)
        expected = {
            "DisplayName": ("REG_SZ", "Korvella"),
            "DisplayVersion": ("REG_SZ", version),
            "Publisher": ("REG_SZ", "Korvella"),
            "DisplayIcon": ("REG_SZ", r"C:\Program Files\Korvella\korvella.exe"),
            "InstallLocation": ("REG_SZ", r"C:\Program Files\Korvella"),
            "UninstallString": ("REG_SZ", r'"C:\Program Files\Korvella\Uninstall.exe"'),
            "QuietUninstallString": ("REG_SZ", r'"C:\Program Files\Korvella\Uninstall.exe" /S'),
            "NoModify": ("REG_DWORD", "0x1"),
            "NoRepair": ("REG_DWORD", "0x1"),
        }
        for name, value in expected.items():
            self.assertEqual(entry.get(name), value, name)
        kind, size = entry.get("EstimatedSize", (None, "0"))
        self.assertEqual(kind, "REG_DWORD", "EstimatedSize")
        # In KB, as the folder holds it (the uninstaller included).
        self.assertAlmostEqual(int(size, 16), folder_kb(folder), delta=8)

    def test_install_again_upgrade_and_uninstall(self):
        folder = drive_c("Program Files", "Korvella")
        self.assertFalse(os.path.exists(folder))
        install("this")
        self.check_installed("1.0")

        app = session.start(os.path.join(folder, "korvella.exe"))
        self.assertTrue(h.is_sentence(app.sentence(), 3))
        self.assertEqual(app.close(), 0)

        install("this")
        self.check_installed("1.0")
        install("newer")
        self.check_installed(NEWER_VERSION)

        # As Windows removes a program without asking: the entry's own command. The
        # uninstaller copies itself elsewhere and returns at once: wait for its work.
        command = values(UNINSTALL_KEY)["QuietUninstallString"][1]
        subprocess.run(["wine"] + shlex.split(command.replace("\\", "\\\\")), env=session.env,
                       timeout=120, stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
        h.wait_for(lambda: not os.path.exists(folder) and registry(UNINSTALL_KEY) is None,
                   60, "the installation gone")
        self.assertEqual(shortcuts(), [])
        for menu in start_menus():
            self.assertFalse(os.path.exists(os.path.join(menu, "Korvella")), menu)
        self.assertEqual(entries(), [])
        self.assertIsNone(registry(r"HKLM\Software\Korvella"), "nothing left under Software")
        self.assertIsNone(registry(r"HKCU\Software\Korvella"), "nothing left under Software")


if __name__ == "__main__":
    h.run_tests(globals())

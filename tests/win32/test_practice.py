"""The Windows .exe end to end under wine at 96 dpi: the start, the focus rule, completions and
their stamps, a mismatch, a return from another window, the page keys, a long row's end in view
in the entry box, the count box's rules, the about page, the Enter variants, Enter on a button,
the keypad's decimal key under other layouts, very long input, and the close."""

import os
import random
import re
import subprocess
import sys
import time
import unittest

sys.path.insert(0, os.path.dirname(__file__))
import winharness as h  # noqa: E402

# The prefix's user locale is en-US: a 12-hour clock.
TIME = r"[0-9]{1,2}:[0-9]{2}:[0-9]{2} [AP]M"
WM_KEYDOWN = 0x0100
WM_CHAR = 0x0102
VK_DECIMAL = 0x6E
session = None


def setUpModule():
    global session
    session = h.Session(dpi=96)


def tearDownModule():
    session.close()


class WindowTest(unittest.TestCase):
    def setUp(self):
        self.app = session.start()
        self.app.activate()
        h.wait_for(lambda: self.focused_is(self.app.entry()), 10, "the entry box focused")

    def tearDown(self):
        if self.app.proc.poll() is None:
            self.assertEqual(self.app.close(), 0, "the program exits with code 0")

    def focused_is(self, control):
        focused = self.app.focused()
        return focused is not None and focused["hwnd"] == control["hwnd"]

    def assertSentence(self, text, count):
        self.assertTrue(h.is_sentence(text, count), "%r is not a sentence of %d" % (text, count))

    def back_to_entry(self):
        """The practice page, then the entry box clicked, as a person comes back to it."""
        self.app.show_page(0)
        self.app.click(self.app.entry())
        h.wait_for(lambda: self.focused_is(self.app.entry()), 10, "the entry box focused")

    def set_count_text(self, text):
        """The settings page; the count box's text replaced by typing."""
        self.app.show_page(1)
        box = self.app.count_box()
        self.app.click(box)
        h.wait_for(lambda: self.focused_is(box), 10, "the count box focused")
        self.app.key("ctrl+a", "BackSpace")
        h.wait_for(lambda: self.app.text(box) == "", 10, "an empty count box")
        if text:
            self.app.type_text(text)
        h.wait_for(lambda: self.app.text(box) == text, 10, "the count box reading %r" % text)


class Practice(WindowTest):
    def test_start_state(self):
        dump = self.app.dump()
        self.assertSentence(self.app.sentence_label(dump)["text"], 3)
        self.assertEqual(self.app.entry(dump)["text"], "")
        self.assertEqual(self.app.status_bar(dump)["status"], "")
        self.assertEqual(self.focused_is(self.app.entry(dump)), True)
        tabs = self.app.tab_control(dump)
        self.assertEqual([t["caption"] for t in tabs["tabs"]], h.PAGES)
        self.assertEqual(tabs["selected"], 0)
        self.assertTrue(self.app.entry(dump)["visible"])
        self.assertFalse(self.app.count_box(dump)["visible"], "the settings page is hidden")
        self.assertEqual(dump["window"]["text"], h.TITLE)
        # A screen reader names the entry box by the instruction, the count box by its label.
        self.assertEqual(self.app.entry(dump)["acc_name"], h.INSTRUCTION)
        self.assertEqual(self.app.count_box(dump)["acc_name"], h.COUNT_LABEL)

    def test_focus_rule(self):
        first = self.app.sentence()
        # Away and back with an entry that is not the sentence: a new sentence.
        self.app.show_page(1)
        self.back_to_entry()
        second = h.wait_for(lambda: self.app.sentence() != first and self.app.sentence(), 10,
                            "a new sentence")
        self.assertSentence(second, 3)
        # Away and back with the entry holding exactly the sentence: it stays.
        self.app.type_keypad(second)
        self.app.wait_entry(second)
        self.app.show_page(1)
        self.back_to_entry()
        self.app.key("KP_1")  # once it shows, the focus change before it has been handled
        self.app.wait_entry(second + "1")
        self.assertEqual(self.app.sentence(), second)

    def test_three_completions(self):
        statuses = [self.app.complete_sentence() for _ in range(3)]
        self.assertSentence(self.app.sentence(), 3)
        self.assertEqual(self.app.text(self.app.entry()), "")
        self.assertEqual(statuses[0], "You time is:...")
        m = re.fullmatch(r"You time is:\.\.\.(%s)" % TIME, statuses[1])
        self.assertIsNotNone(m, statuses[1])
        m2 = re.fullmatch(r"You time is:(%s)\.\.\.(%s)" % (TIME, TIME), statuses[2])
        self.assertIsNotNone(m2, statuses[2])
        self.assertEqual(m2.group(1), m.group(1))

    def test_mismatch_changes_nothing(self):
        sentence = self.app.sentence()
        wrong = sentence[:-1]
        self.app.type_keypad(wrong)
        self.app.wait_entry(wrong)
        self.app.key("KP_Enter", "KP_1")
        self.app.wait_entry(wrong + "1")
        self.assertEqual(self.app.sentence(), sentence)
        self.assertEqual(self.app.status(), "")

    def test_enter_variants(self):
        """Ctrl+Enter (a line feed) and Alt+Enter complete nothing; Shift+Enter and the main
        Enter key do."""
        sentence = self.app.sentence()
        self.app.type_keypad(sentence)
        self.app.wait_entry(sentence)
        for keys in (["ctrl+Return"], ["alt+Return"], ["ctrl+KP_Enter"], ["alt+KP_Enter"]):
            with self.subTest(keys=keys):
                self.app.key(*keys)
                # The next key shows once the one before has been handled.
                self.app.key("KP_0")
                self.app.wait_entry(sentence + "0")
                self.assertEqual(self.app.sentence(), sentence)
                self.assertEqual(self.app.status(), "")
                self.app.key("BackSpace")
                self.app.wait_entry(sentence)
        for keys in (["shift+Return"], ["Return"]):
            with self.subTest(keys=keys):
                before = self.app.status()
                sentence = self.app.sentence()
                if self.app.text(self.app.entry()) != sentence:
                    self.app.type_keypad(sentence)
                    self.app.wait_entry(sentence)
                self.app.key(*keys)
                self.app.wait_entry("")
                h.wait_for(lambda: self.app.status() != before, 10, "a new status")

    def test_about_page(self):
        self.app.show_page(2)
        dump = self.app.dump()
        shown = [c["text"] for c in self.app.labels(dump, 2) if c["visible"]]
        self.assertEqual(shown, ["Korvella", "Версия 1.0", "Автор:Korvella",
                                 "www.korvella.example"])
        # The name and the version agree with the window's caption, as the title bar shows it.
        name, version = shown[0], shown[1][len("Версия "):]
        self.assertEqual(dump["window"]["text"], "%s v%s" % (name, version))
        self.assertEqual(dump["window"]["text"], "Korvella v1.0")
        self.assertFalse(self.app.entry(dump)["visible"])
        pictures = [c for c in dump["children"] if c["visible"] and c["acc_name"]
                    == "Korvella — цифровая клавиатура"]
        self.assertEqual(len(pictures), 1, "the picture is named for screen readers")

    def test_close_leaves_nothing(self):
        pid_before = self.app.proc.pid
        self.assertEqual(self.app.close(), 0)
        self.assertEqual(session.probe.ask("find " + h.TITLE)["hwnd"], 0)
        self.assertIsNotNone(self.app.proc.poll(), "wine %d has ended" % pid_before)


class Reactivation(WindowTest):
    """Another window activated, then Korvella again: the focus comes back where it was (the
    entry box, or the count box), which is no new entry into it (no fresh row), and the
    half-typed row stays as it was."""

    def other_window(self):
        """Notepad's X window, running until the test ends."""
        notepad = subprocess.Popen(["wine", "notepad"], env=session.env,
                                   stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
        self.addCleanup(lambda: (notepad.kill(), notepad.wait()))
        return h.wait_for(lambda: session.run(["xdotool", "search", "--onlyvisible", "--name",
                                               "Notepad$"], check=False).split(), 30,
                          "Notepad's window")[0]

    def test_focus_and_row_kept_across_activation(self):
        sentence = self.app.sentence()
        half = sentence[:len(sentence) // 2]
        self.app.type_keypad(half)
        self.app.wait_entry(half)
        notepad = self.other_window()
        for round_trip in range(2):
            with self.subTest(round_trip=round_trip):
                session.xdotool("windowactivate", "--sync", notepad)
                h.wait_for(lambda: self.app.focused() is None, 10,
                           "Korvella inactive (no focused control)")
                self.app.activate()
                h.wait_for(lambda: self.app.focused() is not None, 10, "Korvella active again")
                focused = self.app.focused()
                self.assertEqual(focused["hwnd"], self.app.entry()["hwnd"],
                                 "the focus is back in the entry box, not on %s"
                                 % focused["class"])
                # A key typed now lands in the entry box; once it shows, everything the
                # activation did has been handled.
                self.app.key("KP_0")
                self.app.wait_entry(half + "0")
                self.assertEqual(self.app.sentence(), sentence, "no fresh row on the return")
                self.app.key("BackSpace")
                self.app.wait_entry(half)
        # The rest of the row completes it.
        before = self.app.status()
        self.app.type_keypad(sentence[len(half):])
        self.app.wait_entry(sentence)
        self.app.key("KP_Enter")
        h.wait_for(lambda: self.app.status() != before, 10, "the row completed")
        # On the settings page, in the count box: the focus comes back there too, not to the
        # first stop of the window (the tab bar).
        self.app.show_page(1)
        box = self.app.count_box()
        self.app.click(box)
        h.wait_for(lambda: self.focused_is(box), 10, "the count box focused")
        session.xdotool("windowactivate", "--sync", notepad)
        h.wait_for(lambda: self.app.focused() is None, 10, "Korvella inactive")
        self.app.activate()
        focused = h.wait_for(self.app.focused, 10, "Korvella active again")
        self.assertEqual(focused["hwnd"], box["hwnd"],
                         "the focus is back in the count box, not on %s" % focused["class"])


class PageKeys(WindowTest):
    """Ctrl+Tab, Ctrl+Shift+Tab, Ctrl+PageDown and Ctrl+PageUp turn the pages wherever the focus
    is: from a control of the old page the focus moves to the new page's first control in tab
    order (to the tabs where the page has none), from the tabs it stays on them; arriving in
    the entry box with other text in it deals a fresh row."""

    # (keys, the page then shown, where the focus then is, whether a fresh row is dealt)
    STEPS = [
        ("ctrl+Next", 1, "count", False),
        # The count box does not take it as a step of its own.
        ("ctrl+Next", 2, "tabs", False),
        ("ctrl+Prior", 1, "tabs", False),
        ("Tab", 1, "count", False),
        ("ctrl+Prior", 0, "entry", True),
        ("ctrl+Tab", 1, "count", False),
        ("ctrl+shift+Tab", 0, "entry", True),
        ("ctrl+shift+Tab", 2, "tabs", False),
        ("ctrl+Tab", 0, "tabs", False),
        ("ctrl+Tab", 1, "tabs", False),
        ("Tab", 1, "count", False),
        ("ctrl+Tab", 2, "tabs", False),
        ("ctrl+Tab", 0, "tabs", False),
    ]

    def where(self):
        """The page on show, and which of the entry box, count box and tabs has the focus."""
        dump = self.app.dump()
        focus = dump["focus"]
        names = {self.app.entry(dump)["hwnd"]: "entry", self.app.count_box(dump)["hwnd"]: "count",
                 self.app.tab_control(dump)["hwnd"]: "tabs"}
        return self.app.tab_control(dump)["selected"], names.get(focus, focus)

    def test_page_keys(self):
        self.app.type_keypad("1")
        self.app.wait_entry("1")
        sentence = self.app.sentence()
        for keys, page, focus, fresh in self.STEPS:
            with self.subTest(keys=keys, page=page):
                self.app.key(keys)
                h.wait_for(lambda: self.where() == (page, focus), 10,
                           "the page %d with the focus on %s (have %r)"
                           % (page, focus, self.where()))
                if fresh:
                    h.wait_for(lambda: self.app.sentence() != sentence, 10, "a fresh row")
                else:
                    self.assertEqual(self.app.sentence(), sentence)
                sentence = self.app.sentence()
                self.assertEqual(self.app.text(self.app.count_box()), "3")
                self.assertEqual(self.app.text(self.app.entry()), "1")


class LongEntryView(WindowTest):
    """A long row in the entry box, typed, set whole (WM_SETTEXT) or pasted (Ctrl+V), then End
    and a digit: the box shows the row's end with the caret, not its start (as after Home), and
    after End too. (The edit's horizontal offset depends on how the caret got to the end, so the
    view after typing and the one after End may differ by a few characters.)

    Wine's edit lays a line out with ScriptStringAnalyse, which in wine takes at most 255 script
    items: a number and a full stop are one each, so a row of more than 127 numbers gets no
    layout at all, and the edit (its own, with no Korvella code: bench/win32/long_edit_view.py)
    draws such a row from its start with the caret at the left edge. A count whose row the
    system cannot lay out is skipped with that said, and runs where it can."""

    # (count, how the row gets into the box)
    CASES = [(100, "typed"), (100, "set whole"), (100, "pasted"),
             (1000, "set whole"), (1000, "pasted")]

    def view(self, rect, name):
        """The box's pixels, taken four times over more than one blink of the caret: the set of
        what it showed. The last is kept in the screenshots' folder as NAME."""
        shots = set()
        for _ in range(4):
            time.sleep(0.2)
            image = session.screenshot()
            l, t, r, b = rect
            shots.add(bytes(c for y in range(t, b) for x in range(l, r) for c in image.pixel(x, y)))
        folder = os.environ.get("KORVELLA_SCREENSHOT_DIR")
        if folder:
            os.makedirs(folder, exist_ok=True)
            image.save(os.path.join(folder, "windows-entry-%s.png" % name), rect)
        return shots

    def put(self, entry, row, how, path):
        """The row into the box, replacing what it held, as `how` says."""
        if how == "typed":
            self.app.key("ctrl+a", "BackSpace")
            self.app.wait_entry("")
            self.app.type_keypad(row)
        elif how == "set whole":
            self.assertTrue(session.probe.ask("settext %d %s" % (entry["hwnd"], path))["ok"])
        else:
            self.assertTrue(session.probe.ask("paste " + path)["ok"])
            self.app.key("ctrl+a", "ctrl+v")
        # Typing waits longer: a key at a time, each through the X server and wine.
        h.wait_for(lambda: self.app.text(entry) == row, 60 if how == "typed" else 10,
                   "the row in the entry box")

    def test_caret_in_view(self):
        entry = self.app.entry()
        # The box's inside, clear of its sunken edge.
        l, t, r, b = entry["rect"]
        rect = (l + 2, t + 2, r - 2, b - 2)
        rows = random.Random(20)
        path = os.path.join(session.tmp, "row.txt")
        for count, how in self.CASES:
            with self.subTest(count=count, how=how):
                row = "".join("%d." % rows.randrange(1000) for _ in range(count))
                with open(path, "w", encoding="utf-8") as f:
                    f.write(row)
                layout = session.probe.ask("layout " + path)
                if not layout["ok"]:
                    self.skipTest("the system lays out no line of %d numbers (ScriptStringAnalyse"
                                  " returns %#x): its edit control then shows the row's start"
                                  % (count, layout["hr"]))
                self.put(entry, row, how, path)
                self.app.key("End", "KP_5")
                self.app.wait_entry(row + "5")
                name = "%d-%s" % (count, how.replace(" ", "-"))
                at_end = self.view(rect, name + "-digit")
                self.app.key("Home")
                after_home = self.view(rect, name + "-home")
                self.app.key("End")
                after_end = self.view(rect, name + "-end")
                self.assertFalse(bool(after_home & after_end), "Home and End show the same")
                self.assertFalse(bool(at_end & after_home), "the box shows the row's start")


class CountBox(WindowTest):
    CASES = [
        ("$A", 10),  # hexadecimal, as the conversion reads it
        ("0x10", 16),
        (" 5", 5),  # leading blanks are read over
        ("-4", 0),  # a negative count makes an empty sentence
        ("abc", 0),  # unreadable: as zero
        ("5 ", 0),  # trailing blanks are not
    ]

    def test_count_rules(self):
        for text, count in self.CASES:
            with self.subTest(text=text):
                self.set_count_text(text)
                self.back_to_entry()
                h.wait_for(lambda: h.is_sentence(self.app.sentence(), count), 10,
                           "a sentence of %d for %r (have %r)" % (count, text, self.app.sentence()))

    def test_restore_with_the_keyboard_and_the_mouse(self):
        # Enter on the focused "Восстановить" clicks it, as Space does.
        self.set_count_text("xy")
        self.app.key("Tab")
        restore = self.app.button("Восстановить")
        h.wait_for(lambda: self.focused_is(restore), 10, "the restore button focused by Tab")
        self.app.key("Return")
        h.wait_for(lambda: self.app.text(self.app.count_box()) == "3", 10, "count 3 by Enter")
        # And the mouse.
        self.set_count_text("7")
        self.app.click(self.app.button("Восстановить"))
        h.wait_for(lambda: self.app.text(self.app.count_box()) == "3", 10, "count 3 by a click")
        # "Применить" does nothing but take the focus.
        self.app.click(self.app.button("Применить"))
        h.wait_for(lambda: self.focused_is(self.app.button("Применить")), 10, "apply focused")
        self.assertEqual(self.app.text(self.app.count_box()), "3")
        self.back_to_entry()
        h.wait_for(lambda: h.is_sentence(self.app.sentence(), 3), 10, "three numbers")


class LongInput(WindowTest):
    """A megabyte pasted into each box is taken, and the window goes on answering.

    Letters, not digits: wine's edit control lays out a run of digits in time that grows with
    the square of its length (64 KB of them take it seconds, a megabyte tens of minutes), which
    would measure wine rather than Korvella."""

    SIZE = 1 << 20
    TEXT = ("abcdefghijklmnopqrstuvwxyzABCDEF" * (SIZE // 32))

    def paste_into(self, control):
        path = os.path.join(session.tmp, "megabyte.txt")
        with open(path, "w", encoding="utf-8") as f:
            f.write(self.TEXT)
        self.assertTrue(session.probe.ask("paste " + path)["ok"], "the clipboard took it")
        self.app.click(control)
        h.wait_for(lambda: self.focused_is(control), 10, "the box focused")
        self.app.key("ctrl+a", "ctrl+v")
        # A bounded wait for the whole text to arrive, each look a WM_GETTEXT round trip.
        h.wait_for(lambda: session.probe.ask("text %d" % control["hwnd"])["length"]
                   == self.SIZE, 60, "the pasted megabyte")
        answer = session.probe.ask("text %d" % control["hwnd"])
        self.assertTrue(answer["ok"])
        self.assertEqual(answer["text"], self.TEXT)

    def test_a_megabyte_in_the_entry_box_and_the_count_box(self):
        sentence = self.app.sentence()
        entry = self.app.entry()
        self.paste_into(entry)
        self.app.key("KP_Enter", "KP_1")
        h.wait_for(lambda: session.probe.ask("text %d" % entry["hwnd"])["length"]
                   == self.SIZE + 1, 30, "one more key after the megabyte")
        self.assertEqual(self.app.sentence(), sentence, "no completion")
        self.app.show_page(1)
        self.paste_into(self.app.count_box())
        self.back_to_entry()
        # Not a number: the sentence is empty, and the window still answers.
        h.wait_for(lambda: self.app.sentence() == "", 30, "an empty sentence")
        self.assertIsNone(self.app.proc.poll(), "still running")


class Layouts(unittest.TestCase):
    """The keypad's decimal key types a full stop in the entry box whatever the layout: on
    Russian and German layouts the key is the decimal comma."""

    def test_decimal_key(self):
        try:
            for layout in ("ru", "de"):
                with self.subTest(layout=layout):
                    session.set_layout(layout)
                    app = session.start()
                    try:
                        app.activate()
                        entry = app.entry()
                        app.click(entry)
                        key = session.decimal_key()
                        # Else the layout did not take, and the test would prove nothing.
                        self.assertEqual(key, "KP_Separator")
                        app.key("KP_1", key, "KP_2")
                        app.wait_entry("1.2")
                        # A key-down of the decimal key that makes no character (its lParam
                        # says the key is already up, so none is translated from it), then a
                        # character that comes with no key of its own, as an input method's
                        # does: that character is typed as it is.
                        session.probe.ask("post %d %d %d %d" % (entry["hwnd"], WM_KEYDOWN,
                                                                VK_DECIMAL, 0xC0530001))
                        session.probe.ask("post %d %d %d 1" % (entry["hwnd"], WM_CHAR, ord(",")))
                        app.wait_entry("1.2,")
                    finally:
                        self.assertEqual(app.close(), 0)
        finally:
            session.set_layout("us")


if __name__ == "__main__":
    h.run_tests(globals())

"""End to end at 96 dpi: start state, completions, a mismatch, the settings page."""

import os
import re
import shutil
import sys
import unittest

sys.path.insert(0, os.path.dirname(__file__))
import harness  # noqa: E402

TIME = harness.TIME
display = None


def setUpModule():
    global display
    display = harness.Display(dpi=96)


def tearDownModule():
    display.close()


class Practice(unittest.TestCase):
    def setUp(self):
        self.app = harness.Korvella(env={"LC_ALL": "C.UTF-8"})

    def tearDown(self):
        self.assertEqual(self.app.close(), 0, "the program exits with code 0")

    def complete_sentence(self):
        sentence = self.app.sentence()
        self.app.type_keypad(sentence)
        harness.wait_for(lambda: self.app.text_of(self.app.entry()) == sentence, 10,
                         "the typed sentence in the entry box")
        before = self.app.status()
        self.app.key("KP_Enter")
        harness.wait_for(lambda: self.app.text_of(self.app.entry()) == "", 10, "an empty entry")
        return before

    def assertSentence(self, text, count):
        self.assertTrue(harness.is_sentence(text, count),
                        "%r is not a sentence of %d numbers" % (text, count))

    def test_start_state(self):
        self.assertSentence(self.app.sentence(), 3)
        self.assertEqual(self.app.text_of(self.app.entry()), "")
        self.assertEqual(self.app.status(), "")
        self.assertTrue(self.app.entry_state_focused())
        showing = self.app.pyatspi.STATE_SHOWING
        self.assertTrue(self.app.entry().getState().contains(showing), "the practice page shows")
        self.assertFalse(self.app.count_box().getState().contains(showing))
        self.assertEqual([t.name for t in self.app.all_role("page tab")],
                         ["Korvella", "Настройка", "О программе"])

    def test_about_page(self):
        texts = ["Korvella", "Версия 1.0", "Автор:Korvella", "www.korvella.example"]
        self.app.show_page("О программе",
                           lambda: [n.name for n in self.app.showing_page_labels()] == texts)
        # The name and the version agree with the window's caption "Korvella v1.0".
        caption = "%s v%s" % (texts[0], texts[1][len("Версия "):])
        self.assertIsNotNone(self.app.find_role("frame", caption), "no window named %r" % caption)
        showing = self.app.pyatspi.STATE_SHOWING
        self.assertEqual(self.app.find_role("link"), None, "the address is plain text")
        self.app.save_screenshot(display, "about.png")
        self.app.click(self.app.tab("Настройка"))
        harness.wait_for(lambda: self.app.count_box().getState().contains(showing), 10,
                         "the settings page")
        self.app.save_screenshot(display, "settings.png")

    def test_three_completions(self):
        statuses = []
        for _ in range(3):
            sentence = self.app.sentence()
            before = self.complete_sentence()
            harness.wait_for(lambda: self.app.sentence() != sentence, 10, "a new sentence")
            self.assertSentence(self.app.sentence(), 3)
            statuses.append(harness.wait_for(
                lambda: self.app.status() != before and self.app.status(), 10, "a new status"))
        self.assertEqual(statuses[0], "You time is:...")
        m = re.fullmatch(r"You time is:\.\.\.(%s)" % TIME, statuses[1])
        self.assertIsNotNone(m, statuses[1])
        first = m.group(1)
        m = re.fullmatch(r"You time is:(%s)\.\.\.(%s)" % (TIME, TIME), statuses[2])
        self.assertIsNotNone(m, statuses[2])
        self.assertEqual(m.group(1), first)

    def test_mismatch_changes_nothing(self):
        sentence = self.app.sentence()
        wrong = sentence[:-1]  # no final full stop
        self.app.type_keypad(wrong)
        harness.wait_for(lambda: self.app.text_of(self.app.entry()) == wrong, 10, "typed text")
        self.app.key("KP_Enter")
        # One more key: once it shows, the Enter before it has been handled.
        self.app.key_then_wait("KP_1", wrong + "1")
        self.assertEqual(self.app.sentence(), sentence)
        self.assertEqual(self.app.status(), "")

    def test_settings_count_and_restore(self):
        box = self.app.show_settings()
        self.assertEqual(self.app.text_of(box), "3")
        self.app.click(box)
        self.app.key("ctrl+a")
        self.app.type_keypad("5")
        harness.wait_for(lambda: self.app.text_of(self.app.count_box()) == "5", 10, "count 5")
        sentence = self.app.sentence()
        self.assertSentence(sentence, 3)  # the sentence on show is not resized
        self.app.show_practice()
        self.app.click(self.app.entry())
        harness.wait_for(lambda: harness.is_sentence(self.app.sentence(), 5), 10,
                         "a sentence of five")
        self.assertTrue(self.app.entry_state_focused())

        # "Восстановить" puts 3 back over text that is not a number.
        self.app.show_settings()
        self.app.click(self.app.count_box())
        self.app.key("ctrl+a", "x", "y")
        harness.wait_for(lambda: self.app.text_of(self.app.count_box()) == "xy", 10, "text xy")
        self.app.click(self.app.find_role("push button", "Восстановить"))
        harness.wait_for(lambda: self.app.text_of(self.app.count_box()) == "3", 10, "count 3")
        # Keyboard alone back to the entry box: Tab wraps to the tabs, Left picks the first.
        self.app.click(self.app.tab("Korvella"))
        self.app.key("Tab")
        harness.wait_for(self.app.entry_state_focused, 10, "the entry box focused by Tab")
        harness.wait_for(lambda: harness.is_sentence(self.app.sentence(), 3), 10,
                         "three numbers again")


class Closing(unittest.TestCase):
    def test_a_close_soon_after_the_window_appears_ends_the_program(self):
        # Each close counts, even one sent while the window is still settling in.
        for run in range(10):
            with self.subTest(run=run):
                app = harness.Korvella(env={"LC_ALL": "C.UTF-8"})
                self.assertEqual(app.close(), 0)


class SentenceCheck(unittest.TestCase):
    """The harness's sentence check is as strict as the C++ one."""

    def test_cases(self):
        for text in ("", "0.", "7.", "45.999.0.", "100.10.1."):
            self.assertTrue(harness.is_sentence(text), text)
        for text in ("007.", "07.", "00.", "1000.", "1", "1.2", ".", "1..", " 1.", "1. ", "-1.",
                     "1,", "\u0663.", None):
            self.assertFalse(harness.is_sentence(text), text)
        self.assertEqual(harness.sentence_numbers("45.999.0."), [45, 999, 0])
        self.assertTrue(harness.is_sentence("1.2.3.", 3))
        self.assertFalse(harness.is_sentence("1.2.3.", 2))
        self.assertTrue(harness.is_sentence("", 0))


if __name__ == "__main__":
    harness.run_tests(globals())

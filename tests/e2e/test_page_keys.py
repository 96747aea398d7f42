"""The page keys with real X key events: Ctrl+Tab, Ctrl+Shift+Tab, Ctrl+PageDown and Ctrl+PageUp
turn the pages wherever the focus is; from a control of the old page the focus moves to the new
page's first control in tab order (to the tabs where the page has none), from the tabs it stays
on them; and arriving in the entry box with other text in it deals a fresh row."""

import os
import sys
import unittest

sys.path.insert(0, os.path.dirname(__file__))
import harness  # noqa: E402

PAGES = ["Korvella", "Настройка", "О программе"]
display = None


def setUpModule():
    global display
    display = harness.Display(dpi=96)


def tearDownModule():
    display.close()


class PageKeys(unittest.TestCase):
    def setUp(self):
        self.app = harness.Korvella(env={"LC_ALL": "C.UTF-8"})

    def tearDown(self):
        self.assertEqual(self.app.close(), 0, "the program exits with code 0")

    def selected_page(self):
        """The caption of the page on show: what the tab list is called."""
        return self.app.page_list().name

    def focused(self):
        """Which of the entry box, the count box and the tabs holds the focus, if any."""
        focused = self.app.pyatspi.STATE_FOCUSED
        for name, node in (("entry", self.app.entry()), ("count", self.app.count_box()),
                           ("tabs", self.app.page_list())):
            if node is not None and node.getState().contains(focused):
                return name
        return None

    def settle(self, page, focus):
        harness.wait_for(lambda: self.selected_page() == page and self.focused() == focus, 10,
                         "the page %r with the focus on %s (have %r, %r)"
                         % (page, focus, self.selected_page(), self.focused()))

    def test_page_keys(self):
        self.assertEqual(self.focused(), "entry")
        self.app.type_keypad("1")
        self.app.wait_entry("1")
        sentence = self.app.sentence()
        # (keys, the page then shown, where the focus then is, whether a fresh row is dealt)
        steps = [
            ("ctrl+Next", PAGES[1], "count", False),
            # The count box does not take it as a step of ten.
            ("ctrl+Next", PAGES[2], "tabs", False),
            ("ctrl+Prior", PAGES[1], "tabs", False),
            ("Tab", PAGES[1], "count", False),
            ("ctrl+Prior", PAGES[0], "entry", True),
            ("ctrl+Tab", PAGES[1], "count", False),
            ("ctrl+shift+Tab", PAGES[0], "entry", True),
            ("ctrl+shift+Tab", PAGES[2], "tabs", False),
            ("ctrl+Tab", PAGES[0], "tabs", False),
            ("ctrl+Tab", PAGES[1], "tabs", False),
            ("Tab", PAGES[1], "count", False),
            ("ctrl+Tab", PAGES[2], "tabs", False),
            ("ctrl+Tab", PAGES[0], "tabs", False),
        ]
        for keys, page, focus, fresh in steps:
            with self.subTest(keys=keys, page=page):
                self.app.key(keys)
                self.settle(page, focus)
                if fresh:
                    harness.wait_for(lambda: self.app.sentence() != sentence, 10, "a fresh row")
                else:
                    self.assertEqual(self.app.sentence(), sentence)
                sentence = self.app.sentence()
                self.assertEqual(self.app.text_of(self.app.count_box()), "3")
                self.assertEqual(self.app.text_of(self.app.entry()), "1")


if __name__ == "__main__":
    harness.run_tests(globals())

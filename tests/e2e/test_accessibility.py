"""What a screen reader finds in the accessibility tree: the window as a named frame, the count
box's value, a named picture, and no unnamed node that would be read out as bare noise."""

import os
import sys
import unittest

sys.path.insert(0, os.path.dirname(__file__))
import harness  # noqa: E402

INT_MIN, INT_MAX = -2147483648, 2147483647
# Roles a screen reader passes over without a word when they carry no name (Orca names neither).
SILENT = {"filler", "unknown", "redundant object", "extended"}
# Read as their text: an empty one says nothing.
TEXTUAL = {"label", "text", "spin button"}
# The status bar is found by its role ("read the status bar") and read with its contents.
LANDMARK = {"status bar"}
display = None


def setUpModule():
    global display
    display = harness.Display(dpi=96)


def tearDownModule():
    display.close()


class Tree(unittest.TestCase):
    @classmethod
    def setUpClass(cls):
        cls.app = harness.Korvella(env={"LC_ALL": "C.UTF-8"})
        cls.pyatspi = cls.app.pyatspi

    @classmethod
    def tearDownClass(cls):
        cls.app.close()

    def showing(self, node):
        return self.app.showing(node)

    def test_window_is_a_frame_named_by_its_caption(self):
        windows = [w for w in self.app.app if w is not None]
        self.assertEqual([(w.getRoleName(), w.name) for w in windows],
                         [("frame", "Korvella v1.0")])
        frame = windows[0]
        self.assertTrue(frame.getState().contains(self.pyatspi.STATE_ACTIVE))
        # Screen readers look for the status bar inside the frame that holds the focus.
        bar = self.app.find_role("status bar")
        ancestors = []
        node = bar.parent
        while node is not None and node != self.app.app:
            ancestors.append(node)
            node = node.parent
        self.assertIn(frame, ancestors)
        node = self.app.entry().parent
        while node is not None and node != frame:
            node = node.parent
        self.assertEqual(node, frame, "the entry box is inside the frame")

    def test_count_box_value(self):
        self.app.show_settings()
        box = self.app.count_box()
        value = box.queryValue()
        self.assertEqual((value.currentValue, value.minimumValue, value.maximumValue,
                          value.minimumIncrement), (3, INT_MIN, INT_MAX, 1))
        # The value is what the text reads as; unreadable text reads as 0.
        cases = [("xy", 0), ("-4", -4), ("", 0), ("$1F", 31), ("0x10", 16), (" 7", 7),
                 ("2147483647", INT_MAX), ("-2147483648", INT_MIN), ("2147483648", 0),
                 ("1.5", 0), ("-", 0), ("12", 12)]
        self.app.click(box)
        harness.wait_for(lambda: box.getState().contains(self.pyatspi.STATE_FOCUSED), 10,
                         "the count box focused")
        for text, expected in cases:
            with self.subTest(text=text):
                self.app.key("ctrl+a", "BackSpace")
                if text:
                    harness.xdotool("type", "--delay", "15", "--", text)
                harness.wait_for(lambda: self.app.text_of(box) == text, 10, "the text %r" % text)
                value = box.queryValue()
                self.assertEqual(value.currentValue, expected)
                self.assertEqual((value.minimumValue, value.maximumValue,
                                  value.minimumIncrement), (INT_MIN, INT_MAX, 1))
        # A step from the keyboard moves the value it reports.
        self.app.key("Up")
        harness.wait_for(lambda: self.app.text_of(box) == "13", 10, "the text 13")
        self.assertEqual(box.queryValue().currentValue, 13)
        self.app.click(self.app.find_role("push button", "Восстановить"))
        harness.wait_for(lambda: self.app.text_of(box) == "3", 10, "the count 3 restored")

    def test_about_picture_has_a_name(self):
        self.app.show_page("О программе", lambda: self.showing(self.app.find_role("image")))
        image = self.app.find_role("image")
        self.assertTrue(image.name.strip(), "the picture is named")
        self.assertNotIn(image.name, [n.name for n in self.app.all_role("label")],
                         "the name describes the picture, not a label beside it")

    def test_nothing_unnamed_is_read_as_noise(self):
        pages = [("Korvella", lambda: self.showing(self.app.entry())),
                 ("Настройка", lambda: self.showing(self.app.count_box())),
                 ("О программе", lambda: self.showing(self.app.find_role("image")))]
        for caption, ready in pages:
            with self.subTest(page=caption):
                self.app.show_page(caption, ready)
                noise = [n.getRoleName() for n in self.app.walk()
                         if self.showing(n) and not n.name.strip()
                         and n.getRoleName() not in SILENT | TEXTUAL | LANDMARK]
                self.assertEqual(noise, [], "unnamed nodes read as their role alone")


if __name__ == "__main__":
    harness.run_tests(globals())

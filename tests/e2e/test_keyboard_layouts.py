"""A row typed on the keypad under the keyboard layouts the program's users have.

Keys go by keycode through XTEST with NumLock on, as a real keypad sends them, so the layout
decides what each key types: under ru and de the keypad's decimal key is the layout's comma."""

import os
import sys
import unittest

sys.path.insert(0, os.path.dirname(__file__))
import harness  # noqa: E402

display = None
keyboard = None


def setUpModule():
    global display, keyboard
    display = harness.Display(dpi=96)
    keyboard = harness.Keyboard()
    keyboard.num_lock_on()


def tearDownModule():
    display.close()


class Layouts(unittest.TestCase):
    def tearDown(self):
        keyboard.set_layout("us")

    def test_keypad_completes_a_row_under_each_layout(self):
        for layout in ("ru", "de", "us"):
            with self.subTest(layout=layout):
                keyboard.set_layout(layout)
                keyboard.num_lock_on()
                app = harness.Korvella(env={"LC_ALL": "C.UTF-8"})
                try:
                    entry = app.entry()
                    keyboard.type_keypad("7.")
                    # The keypad's decimal key is a full stop in the entry box.
                    app.wait_entry("7.")
                    keyboard.press("BackSpace", "BackSpace")
                    app.wait_entry("")
                    sentence = app.sentence()
                    keyboard.type_keypad(sentence)
                    app.wait_entry(sentence)
                    keyboard.press("KP_Enter")
                    harness.wait_for(lambda: app.status() == "You time is:...", 10,
                                     "the row completed")
                    self.assertTrue(harness.is_sentence(app.sentence(), 3))
                    self.assertNotEqual(app.sentence(), sentence, "a fresh row")
                    self.assertEqual(app.text_of(entry), "")
                finally:
                    self.assertEqual(app.close(), 0)

    def test_keypad_decimal_is_a_full_stop_under_layout_options(self):
        # These options give the key a plain comma or an Arabic decimal separator, with no
        # keypad keysym left: only its scan code still says which key it was.
        for option in ("kpdl:commaoss", "kpdl:momayyezoss"):
            with self.subTest(option=option):
                keyboard.set_layout("us", option)
                keyboard.num_lock_on()
                app = harness.Korvella(env={"LC_ALL": "C.UTF-8"})
                try:
                    keyboard.type_keypad("7.5")
                    app.wait_entry("7.5")
                finally:
                    self.assertEqual(app.close(), 0)

    def test_count_box_keeps_the_layouts_character(self):
        # Only the entry box types a full stop: elsewhere the key is the layout's.
        keyboard.set_layout("ru")
        keyboard.num_lock_on()
        app = harness.Korvella(env={"LC_ALL": "C.UTF-8"})
        try:
            box = app.show_settings()
            app.click(box)
            harness.wait_for(lambda: box.getState().contains(app.pyatspi.STATE_FOCUSED), 10,
                             "the count box focused")
            keyboard.press("End")
            keyboard.type_keypad("5.1")
            # The box takes any text as it is typed; the last digit read back means the decimal
            # key before it has been handled.
            harness.wait_for(lambda: app.text_of(box).endswith("1"), 10, "the last key typed")
            self.assertEqual(app.text_of(box), "35,1")
        finally:
            self.assertEqual(app.close(), 0)


if __name__ == "__main__":
    harness.run_tests(globals())

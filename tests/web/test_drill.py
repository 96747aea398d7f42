"""The drill in headless Chromium, typed with real key events: the start, completions and their
stamps, a mismatch, the Enter keys, the keypad's decimal key, the focus rule, Tab round the
form, the count box, the two buttons, long rows and the about page. Each case starts the
program afresh."""

import os
import re
import sys
import time
import unittest

sys.path.insert(0, os.path.dirname(__file__))
import cdp  # noqa: E402

browser = None


def setUpModule():
    global browser
    cdp.check_setup()
    browser = cdp.Browser()


def tearDownModule():
    browser.close()


class Drill(unittest.TestCase):
    def setUp(self):
        self.tab = browser.page
        self.tab.navigate(cdp.file_url(cdp.WEB_FILE))

    # --- helpers ----------------------------------------------------------------------------
    def sentence(self):
        return self.tab.text("Label1")

    def entry(self):
        return self.tab.text("Edit1")

    def status(self):
        return self.tab.text("StatusBar1")

    def assertSentence(self, text, count):
        self.assertTrue(cdp.is_sentence(text, count),
                        "%r is not a sentence of %d numbers" % (text, count))

    def clear_entry(self):
        self.tab.select_all()
        self.tab.backspace()
        self.assertEqual(self.entry(), "")

    def complete(self):
        """Types the sentence on the keypad and confirms it; returns the status line's text."""
        sentence = self.sentence()
        self.tab.keypad(sentence)
        self.assertEqual(self.entry(), sentence)
        self.tab.enter(keypad=True)
        cdp.wait_for(lambda: self.entry() == "", 5, "the entry box emptied")
        return self.status()

    def show_page(self, n):
        self.tab.click("TabSheet%d-tab" % n)
        cdp.wait_for(lambda: self.tab.visible("TabSheet%d" % n), 5, "page %d shown" % n)

    def set_count_text(self, text):
        """Types `text` into the count box (replacing what it held) and comes back to the
        entry box, which holds other text than the sentence, so a fresh row is dealt."""
        if self.entry() == self.sentence():
            self.tab.type_text("1")
        self.show_page(2)
        self.tab.click("SpinEdit2")
        self.tab.select_all()
        self.tab.backspace()
        self.tab.type_text(text)
        self.assertEqual(self.tab.text("SpinEdit2"), text)
        self.show_page(1)
        self.tab.click("Edit1")
        self.assertEqual(self.tab.focused(), "Edit1")

    # --- cases ------------------------------------------------------------------------------
    def test_start_state(self):
        self.assertEqual(self.tab.js("document.title"), "Korvella v1.0")
        first = self.sentence()
        self.assertSentence(first, 3)
        self.assertEqual(self.entry(), "")
        self.assertEqual(self.status(), "")
        self.assertEqual(self.tab.focused(), "Edit1", "the entry box has the first focus")
        self.assertTrue(self.tab.visible("TabSheet1"))
        self.assertFalse(self.tab.visible("TabSheet2"))
        self.assertFalse(self.tab.visible("TabSheet3"))
        self.assertEqual(self.tab.js("document.getElementById('TabSheet1-tab')"
                                     ".getAttribute('aria-selected')"), "true")
        self.assertEqual(self.tab.text("SpinEdit2"), "3")
        # The first focus is done once ready: the row on show stays while the user starts.
        browser.pump(0.5)
        self.assertEqual(self.sentence(), first)

    def test_starts_where_the_browser_cannot_decode_base64_itself(self):
        # Browsers without Uint8Array.fromBase64 decode the single page's WebAssembly by hand.
        tab = browser.new_tab()
        try:
            tab.call("Page.addScriptToEvaluateOnNewDocument",
                     {"source": "delete Uint8Array.fromBase64;"})
            tab.navigate(cdp.file_url(cdp.WEB_FILE))
            self.assertIsNone(tab.js("Uint8Array.fromBase64"))
            sentence = tab.text("Label1")
            self.assertSentence(sentence, 3)
            tab.keypad(sentence)
            tab.enter(keypad=True)
            cdp.wait_for(lambda: tab.text("Edit1") == "", 5, "a completion")
            self.assertEqual(tab.text("StatusBar1"), "You time is:...")
        finally:
            tab.call("Page.close")
            browser.page.bring_to_front()

    def test_three_completions_and_their_stamps(self):
        statuses = []
        for _ in range(3):
            before = self.sentence()
            statuses.append(self.complete())
            self.assertSentence(self.sentence(), 3)
            self.assertNotEqual(self.sentence(), before, "a fresh row after a completion")
            self.assertEqual(self.tab.focused(), "Edit1")
        self.assertEqual(statuses[0], "You time is:...")
        second = re.fullmatch(r"You time is:\.\.\.(%s)" % cdp.TIME, statuses[1])
        self.assertIsNotNone(second, statuses[1])
        third = re.fullmatch(r"You time is:(%s)\.\.\.(%s)" % (cdp.TIME, cdp.TIME), statuses[2])
        self.assertIsNotNone(third, statuses[2])
        self.assertEqual(third.group(1), second.group(1), "the stamps move on by one")
        # The stamp is the time of day now.
        hms = [int(x) for x in re.match(r"([0-9]+):([0-9]+):([0-9]+)", third.group(3)).groups()]
        now = time.localtime()
        stamp = (hms[0] % 12) * 3600 + hms[1] * 60 + hms[2]
        here = (now.tm_hour % 12) * 3600 + now.tm_min * 60 + now.tm_sec
        self.assertLessEqual(min((here - stamp) % 43200, (stamp - here) % 43200), 5,
                             "%s is the time of day" % third.group(3))

    def test_mismatch_changes_nothing(self):
        sentence = self.sentence()
        for typed in (sentence[:-1], sentence + "1", sentence + ".", "", "1" + sentence):
            with self.subTest(typed=typed):
                self.tab.keypad(typed)
                self.tab.enter()
                self.tab.enter(keypad=True)
                self.assertEqual(self.entry(), typed)
                self.assertEqual(self.sentence(), sentence)
                self.assertEqual(self.status(), "")
                self.clear_entry()

    def test_enter_keys(self):
        # (what is held, keypad Enter, completes)
        cases = [("Enter", 0, False, True), ("keypad Enter", 0, True, True),
                 ("Shift+Enter", cdp.MOD_SHIFT, False, True),
                 ("Ctrl+Enter", cdp.MOD_CTRL, False, False),
                 ("Alt+Enter", cdp.MOD_ALT, False, False),
                 ("Ctrl+keypad Enter", cdp.MOD_CTRL, True, False)]
        completions = 0
        for name, modifiers, keypad, completes in cases:
            with self.subTest(key=name):
                sentence, status = self.sentence(), self.status()
                self.tab.keypad(sentence)
                self.tab.enter(modifiers, keypad)
                browser.pump(0.1)
                if completes:
                    completions += 1
                    self.assertEqual(self.entry(), "")
                    self.assertNotEqual(self.status(), status)
                    self.assertNotEqual(self.sentence(), sentence)
                else:
                    self.assertEqual(self.entry(), sentence, "the entry box keeps its text")
                    self.assertEqual(self.status(), status)
                    self.assertEqual(self.sentence(), sentence)
                    self.clear_entry()
                self.assertEqual(self.tab.focused(), "Edit1")
        self.assertEqual(completions, 3)

    def test_decimal_key_in_a_comma_layout(self):
        sentence = self.sentence()
        # A comma-decimal layout's keypad key: key "," with the keypad's own code.
        self.tab.keypad(sentence, decimal=",")
        self.assertEqual(self.entry(), sentence, "the keypad's decimal key types a full stop")
        self.tab.enter(keypad=True)
        self.assertEqual(self.status(), "You time is:...")
        # The comma key of the main block stays a comma.
        self.tab.key(",", "Comma", 0xBC, ",")
        self.assertEqual(self.entry(), ",")

    def test_focus_rule(self):
        first = self.sentence()
        self.tab.type_text("1")
        # Out of the entry box to the tab list and back, by the keyboard: a fresh row, the
        # entry keeps its text.
        self.tab.tab(shift=True)
        self.assertNotEqual(self.tab.focused(), "Edit1")
        self.assertEqual(self.sentence(), first, "leaving the entry box deals nothing")
        self.tab.tab()
        self.assertEqual(self.tab.focused(), "Edit1")
        second = self.sentence()
        self.assertSentence(second, 3)
        self.assertNotEqual(second, first, "back from another control: a fresh row")
        self.assertEqual(self.entry(), "1")
        # By the mouse: a click on a tab, then into the entry box.
        self.tab.click("TabSheet1-tab")
        self.tab.click("Edit1")
        third = self.sentence()
        self.assertNotEqual(third, second)
        self.assertEqual(self.entry(), "1")
        # Another browser tab in front and this one back: the entry box never lost the
        # page's focus, so nothing is dealt.
        other = browser.new_tab()
        other.bring_to_front()
        cdp.wait_for(lambda: not self.tab.js("document.hasFocus()"), 5, "the page to lose focus")
        self.tab.bring_to_front()
        cdp.wait_for(lambda: self.tab.js("document.hasFocus()"), 5, "the page to regain focus")
        browser.pump(0.2)
        self.assertEqual(self.tab.focused(), "Edit1")
        self.assertEqual(self.sentence(), third, "back from another tab: the same row")
        other.call("Page.close")
        # An entry equal to the row keeps it through a move out and back.
        self.clear_entry()
        self.tab.keypad(third)
        self.tab.tab(shift=True)
        self.tab.tab()
        self.assertEqual(self.sentence(), third)
        self.assertEqual(self.status(), "")

    def test_count_box_texts(self):
        # (text typed into the count box, numbers in the next row)
        cases = [("5", 5), ("$A", 10), (" 7", 7), ("-4", 0), ("abc", 0), ("0x2", 2),
                 ("2147483648", 0), ("-2147483649", 0), ("", 0), ("1", 1)]
        for text, count in cases:
            with self.subTest(text=text):
                self.set_count_text(text)
                self.assertSentence(self.sentence(), count)
                self.assertEqual(self.tab.text("SpinEdit2"), text, "the box keeps its text")
        # With an empty row, Enter in an empty entry box completes at once.
        self.set_count_text("0")
        self.clear_entry()
        self.tab.enter()
        self.assertEqual(self.status(), "You time is:...")
        self.assertEqual(self.sentence(), "")

    def test_count_box_steps(self):
        # Up and Down step the value as read, unreadable text counting as 0.
        self.show_page(2)
        self.tab.click("SpinEdit2")
        self.tab.select_all()
        self.tab.type_text("abc")
        self.tab.arrow("ArrowUp")
        self.assertEqual(self.tab.text("SpinEdit2"), "1")
        self.tab.select_all()
        self.tab.type_text("abc")
        self.tab.arrow("ArrowDown")
        self.tab.arrow("ArrowDown")
        self.assertEqual(self.tab.text("SpinEdit2"), "-2", "no lower limit")
        # The box's own arrows at its right edge (the up arrow above the down arrow), clicked,
        # step it too and leave the focus in it.
        left, top, right, bottom = self.tab.js("""(e => {
            const box = e.parentElement.getBoundingClientRect(), own = e.getBoundingClientRect();
            const r = box.width < 2 * own.width ? box : own;
            return [r.left, r.top, r.right, r.bottom]; })(document.getElementById('SpinEdit2'))""")
        for dy, expected in ((0.25, "-1"), (0.25, "0"), (0.75, "-1")):
            self.tab.click_at(right - 3, top + (bottom - top) * dy)
            self.assertEqual(self.tab.text("SpinEdit2"), expected)
        self.assertEqual(self.tab.focused(), "SpinEdit2")

    def test_tabs_by_keyboard(self):
        # Shift+Tab from the entry box reaches the chosen tab; the arrow keys move between the
        # tabs (round the ends), Home and End to the first and last, each showing its page.
        self.tab.tab(shift=True)
        self.assertEqual(self.tab.focused(), "TabSheet1-tab")
        for key, n in (("ArrowRight", 2), ("ArrowRight", 3), ("ArrowRight", 1),
                       ("ArrowLeft", 3), ("Home", 1), ("End", 3)):
            self.tab.arrow(key)
            self.assertEqual(self.tab.focused(), "TabSheet%d-tab" % n, key)
            cdp.wait_for(lambda: self.tab.visible("TabSheet%d" % n), 5, "page %d" % n)
            self.assertEqual(self.tab.js("document.getElementById('TabSheet%d-tab')"
                                         ".getAttribute('aria-selected')" % n), "true")
        self.tab.arrow("Home")
        self.tab.tab()
        self.assertEqual(self.tab.focused(), "Edit1", "Tab from the tabs into the page")

    def test_tab_goes_round_the_form(self):
        # As in a window of its own, even where the page has a control of its own after the
        # form (the browser's Tab would go on to it): from the entry box, the last stop, round
        # to the chosen tab, and back.
        self.tab.js("document.body.appendChild(document.createElement('button')).id = 'after'")
        self.assertEqual(self.tab.focused(), "Edit1")
        self.tab.tab()
        self.assertEqual(self.tab.focused(), "TabSheet1-tab", "Tab from the last stop")
        self.tab.tab(shift=True)
        self.assertEqual(self.tab.focused(), "Edit1", "Shift+Tab from the first stop")

    def test_restore_by_click_and_by_enter(self):
        shown = self.sentence()
        self.show_page(2)
        for how in ("click", "Enter"):
            with self.subTest(how=how):
                self.tab.click("SpinEdit2")
                self.tab.select_all()
                self.tab.type_text("abc")
                if how == "click":
                    self.tab.click("Button1")
                else:
                    # The tab order within the group: the count box, then "Восстановить".
                    self.tab.tab()
                    self.assertEqual(self.tab.focused(), "Button1")
                    self.tab.enter()
                self.assertEqual(self.tab.text("SpinEdit2"), "3")
        self.assertEqual(self.tab.text("Button1"), "Восстановить")
        self.assertEqual(self.sentence(), shown, "the row on show is not remade")

    def test_apply_changes_nothing(self):
        shown = self.sentence()
        self.show_page(2)
        self.tab.click("SpinEdit2")
        self.tab.select_all()
        self.tab.type_text("7")
        self.tab.tab()
        self.tab.tab()
        self.assertEqual(self.tab.focused(), "Button2", "then \"Применить\" in the tab order")
        self.tab.enter()
        self.tab.click("Button2")
        self.assertEqual(self.tab.focused(), "Button2")
        self.assertEqual(self.tab.text("Button2"), "Применить")
        self.assertEqual(self.tab.text("SpinEdit2"), "7")
        self.assertEqual(self.sentence(), shown)
        self.assertEqual(self.status(), "")

    def test_long_rows(self):
        # (count, numbers typed before each look)
        for count, looks in ((12, (0, 5, 10, 11)), (1000, (0, 9, 60, 250))):
            with self.subTest(count=count):
                self.set_count_text(str(count))
                self.clear_entry()
                sentence = self.sentence()
                self.assertSentence(sentence, count)
                numbers = sentence.split(".")[:-1]
                typed = 0
                for done in looks:
                    self.tab.keypad("".join(n + "." for n in numbers[typed:done]))
                    typed = done
                    start = sum(len(n) + 1 for n in numbers[:done])
                    self.assertEqual(self.entry(), sentence[:start])
                    self.assertNextInView(start, numbers[done], "count %d, %d typed"
                                          % (count, done))
                self.assertEqual(self.sentence(), sentence, "the label holds the whole row")
        self.show_page(2)
        self.tab.click("Button1")

    def assertNextInView(self, start, number, what):
        """The next number's text (with its full stop) is drawn inside the raised frame,
        unclipped and uncovered, in the sentence's blue."""
        end = start + len(number) + 1
        box = self.tab.js("""((start, end) => {
            const label = document.getElementById('Label1');
            const walker = document.createTreeWalker(label, NodeFilter.SHOW_TEXT);
            const range = document.createRange();
            let at = 0, node, begun = false;
            while ((node = walker.nextNode())) {
                const len = node.data.length;
                if (!begun && start < at + len) { range.setStart(node, start - at); begun = true; }
                if (begun && end <= at + len) { range.setEnd(node, end - at); break; }
                at += len;
            }
            const r = range.getBoundingClientRect();
            let clip = [r.left, r.right];
            for (let e = label; e; e = e.parentElement) {
                const s = getComputedStyle(e);
                if (s.overflowX !== 'visible') {
                    const c = e.getBoundingClientRect();
                    clip = [Math.max(clip[0], c.left), Math.min(clip[1], c.right)];
                }
            }
            const hit = document.elementFromPoint((r.left + r.right) / 2, (r.top + r.bottom) / 2);
            const b = document.getElementById('Bevel1').getBoundingClientRect();
            return {text: range.toString(), left: r.left, right: r.right, top: r.top,
                    bottom: r.bottom, clip: clip, covered: !(hit && label.contains(hit)),
                    frame: [b.left, b.top, b.right, b.bottom]};
        })(%d, %d)""" % (start, end))
        self.assertEqual(box["text"], number + ".", what)
        frame = box["frame"]
        self.assertGreaterEqual(box["left"], frame[0], "%s: starts inside the frame" % what)
        self.assertLessEqual(box["right"], frame[2], "%s: ends inside the frame" % what)
        self.assertGreaterEqual(box["left"], box["clip"][0] - 0.5, "%s: not clipped" % what)
        self.assertLessEqual(box["right"], box["clip"][1] + 0.5, "%s: not clipped" % what)
        self.assertFalse(box["covered"], "%s: nothing covers it" % what)
        shot = self.tab.screenshot()
        crop = shot.crop((int(box["left"]), int(box["top"]), int(box["right"]) + 1,
                          int(box["bottom"]) + 1))
        blue = [p for p in crop.getdata() if p[2] - max(p[0], p[1]) > 60]
        if len(blue) < 4:
            cdp.save_screenshot(shot, "web-long-row-failed.png")
        self.assertGreaterEqual(len(blue), 4, "%s: %s drawn in blue" % (what, number))

    def test_about_page(self):
        self.show_page(3)
        self.assertEqual(self.tab.js("document.getElementById('TabSheet3-tab')"
                                     ".getAttribute('aria-selected')"), "true")
        texts = [self.tab.text(i) for i in ("Label2", "Label3", "Label5", "Label6")]
        self.assertEqual(texts, ["Korvella", "Версия 1.0", "Автор:Korvella",
                                 "www.korvella.example"])
        self.assertEqual(self.tab.js("document.querySelectorAll('#TabSheet3 a').length"), 0,
                         "the address is plain text")
        left, top, width, height = self.tab.rect("Image2")
        self.assertGreater(width, 0)
        shot = self.tab.screenshot()
        colours = set(shot.crop((int(left), int(top), int(left + width),
                                 int(top + height))).getdata())
        self.assertGreater(len(colours), 20, "the picture is drawn")
        self.assertFalse(self.tab.visible("Edit1"))


if __name__ == "__main__":
    cdp.run_tests(globals())

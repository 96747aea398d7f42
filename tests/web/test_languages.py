"""The status line under the browser's languages: its time stamps written as the locale's data
writes them (Arabic-Indic digits for ar-EG), and the whole line drawn inside the window. One
browser per language, as --lang is read at the browser's start."""

import os
import sys
import unittest

sys.path.insert(0, os.path.dirname(__file__))
import cdp  # noqa: E402

# The time of day a few seconds back, every way the locale's data writes hours, minutes and
# seconds.
STAMPS_JS = """(() => {
    const out = [];
    for (const hour of ['numeric', '2-digit'])
        for (let back = 0; back <= 20; ++back)
            out.push(new Intl.DateTimeFormat(navigator.languages,
                {hour: hour, minute: '2-digit', second: '2-digit'}).format(Date.now() - 1000 * back));
    return out;
})()"""


def setUpModule():
    cdp.check_setup()


class Languages(unittest.TestCase):
    def check(self, lang, digits):
        browser = cdp.Browser(lang=lang)
        try:
            tab = browser.page
            tab.navigate(cdp.file_url(cdp.WEB_FILE))
            self.assertEqual(tab.js("navigator.language"), lang)
            for _ in range(3):
                tab.keypad(tab.text("Label1"))
                tab.enter(keypad=True)
                cdp.wait_for(lambda: tab.text("Edit1") == "", 5, "a completion")
            status = tab.text("StatusBar1")
            self.assertTrue(status.startswith("You time is:"), status)
            first, _, second = status[len("You time is:"):].partition("...")
            stamps = set(tab.js(STAMPS_JS))
            self.assertIn(first, stamps, "%s: %r is the locale's time of day" % (lang, first))
            self.assertIn(second, stamps, "%s: %r is the locale's time of day" % (lang, second))
            self.assertTrue(any(d in second for d in digits), "%s: %r" % (lang, second))
            for scale in (1, 1.5):
                tab.set_scale(scale)
                shot = tab.screenshot()
                cdp.save_screenshot(shot, "web-status-%s-x%g.png" % (lang, scale))
                g = {b["id"]: b for b in cdp.geometry(tab, ["StatusBar1", "Form1"])}
                bar = g["StatusBar1"]
                self.assertFalse(bar["overflows"], "%s: the status line's text fits" % lang)
                self.assertTrue(cdp.inside(bar["text"], bar["inner"]),
                                "%s at %g: the status text %s whole inside %s"
                                % (lang, scale, bar["text"], bar["inner"]))
                self.assertTrue(cdp.inside(bar["text"], bar["clip"]),
                                "%s at %g: the status text %s not cut off at %s"
                                % (lang, scale, bar["text"], bar["clip"]))
                self.assertTrue(cdp.inside(bar["box"], g["Form1"]["box"]))
                # Drawn to its last character: ink in both ends of the text's box.
                left, top, right, bottom = bar["text"]
                fifth = (right - left) / 5
                for part in ((left, top, left + fifth, bottom), (right - fifth, top, right,
                                                                 bottom)):
                    crop = cdp.device_crop(shot, part, scale)
                    self.assertIsNotNone(cdp.text_colour(crop, cdp.background(
                        cdp.device_crop(shot, bar["inner"], scale))),
                        "%s at %g: the status line drawn at %s" % (lang, scale, part))
            tab.set_scale(1)
        finally:
            browser.close()

    def test_arabic_egypt(self):
        self.check("ar-EG", "٠١٢٣٤٥٦٧٨٩")

    def test_japanese(self):
        self.check("ja-JP", "0123456789")


if __name__ == "__main__":
    cdp.run_tests(globals())

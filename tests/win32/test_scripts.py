"""The status line in user locales whose time text holds a script beyond the window's own
(Latin and Cyrillic), under wine: each candidate locale's timing message is printed first, and
in those whose text holds such characters it draws without an empty box (a font's mark for a
character it has no glyph for)."""

import os
import sys
import unittest

sys.path.insert(0, os.path.dirname(__file__))
import winharness as h  # noqa: E402

# Locales whose time of day may be written with their own script's letters (day-half marks).
CANDIDATES = ["ar_EG.UTF-8", "fa_IR.UTF-8", "he_IL.UTF-8", "ja_JP.UTF-8", "ko_KR.UTF-8",
              "zh_CN.UTF-8", "th_TH.UTF-8", "hi_IN.UTF-8", "el_GR.UTF-8"]
session = None


def setUpModule():
    global session
    session = h.Session(dpi=96)


def tearDownModule():
    session.close()


def switch_to(lang):
    """The prefix's user locale made `lang`'s: wine takes LANG into it when its server starts,
    so the server (and the probe, its client) start again with it."""
    session.probe.close()
    session._stop_wine()
    session.env["LANG"] = lang
    session.probe = h.Probe(session.env)


def beyond_the_face(text):
    """The characters past Latin-1 and Cyrillic: the window's face has no others."""
    return sorted({c for c in text if ord(c) > 0xFF and not 0x400 <= ord(c) <= 0x4FF})


def empty_boxes(image, rect):
    """The hollow rectangles among the ink in `rect`: a solid dark outline at least 3 pixels
    wide and 6 high with (almost) nothing inside, which no letter or digit of these texts is."""
    left, top, right, bottom = rect
    ink = {(x, y) for x, y in image.ink(rect, h.dark)}
    seen, boxes = set(), []
    for start in ink:
        if start in seen:
            continue
        part, todo = set(), [start]
        while todo:
            x, y = todo.pop()
            if (x, y) in part or (x, y) not in ink:
                continue
            part.add((x, y))
            todo += [(x + 1, y), (x - 1, y), (x, y + 1), (x, y - 1)]
        seen |= part
        xs, ys = [p[0] for p in part], [p[1] for p in part]
        x0, x1, y0, y1 = min(xs), max(xs), min(ys), max(ys)
        if x1 - x0 < 2 or y1 - y0 < 5:
            continue
        outline = {(x, y) for x in range(x0, x1 + 1) for y in (y0, y1)} | \
            {(x, y) for y in range(y0, y1 + 1) for x in (x0, x1)}
        inside = (x1 - x0 - 1) * (y1 - y0 - 1)
        if outline <= part and len(part - outline) <= inside // 5:
            boxes.append((x0, y0, x1, y1))
    return boxes


class Scripts(unittest.TestCase):
    def test_status_line_draws_every_script(self):
        kept = []
        for lang in CANDIDATES:
            switch_to(lang)
            app = session.start()
            try:
                app.activate()
                h.wait_for(lambda: app.focused() and app.focused()["hwnd"] == app.entry()["hwnd"],
                           10, "the entry box focused")
                status = [app.complete_sentence() for _ in range(3)][-1]
                foreign = beyond_the_face(status)
                print("%-12s %r%s" % (lang, status, "" if foreign else "  (not kept)"), flush=True)
                if not foreign:
                    continue
                kept.append(lang)
                app.session.xdotool("mousemove", "0", "0")
                bar = app.status_bar()
                l, t, r, b = bar["rect"]
                image = session.screenshot()
                with self.subTest(lang=lang, characters="".join(foreign)):
                    boxes = empty_boxes(image, (l + 2, t + 2, r - (b - t), b - 1))
                    if boxes:
                        folder = os.environ.get("KORVELLA_SCREENSHOT_DIR")
                        if folder:
                            os.makedirs(folder, exist_ok=True)
                            image.save(os.path.join(folder, "windows-status-%s.png" % lang),
                                       bar["rect"])
                    self.assertEqual(boxes, [], "empty boxes in the status line")
            finally:
                self.assertEqual(app.close(), 0)
        switch_to(session.lang)
        # Else the test proved nothing: the Arabic day-half mark is the case it is for.
        self.assertIn("ar_EG.UTF-8", kept)


if __name__ == "__main__":
    h.run_tests(globals())

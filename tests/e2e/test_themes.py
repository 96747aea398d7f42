"""The window under the user's own colours and styles: the sentence readable on light and dark
palettes (through the GTK platform theme and qt6ct's colour schemes), and the tab captions whole
under every style a platform theme may choose."""

import os
import sys
import unittest

sys.path.insert(0, os.path.dirname(__file__))
import harness  # noqa: E402

# WCAG AA for normal text.
READABLE = 4.5
CAPTIONS = ("Korvella", "Настройка", "О программе")

display = None


def setUpModule():
    global display
    display = harness.Display(dpi=96)


def tearDownModule():
    display.close()


def qt6ct(scheme):
    """A desktop that runs qt6ct with one of its colour schemes (None: an empty configuration,
    qt6ct's defaults)."""
    home = os.path.join(display.tmp, "qt6ct-%s" % (scheme or "empty"))
    os.makedirs(os.path.join(home, "qt6ct"), exist_ok=True)
    with open(os.path.join(home, "qt6ct", "qt6ct.conf"), "w") as f:
        if scheme:
            f.write("[Appearance]\ncustom_palette=true\nstyle=Fusion\n"
                    "color_scheme_path=/usr/share/qt6ct/colors/%s.conf\n" % scheme)
    return {"QT_QPA_PLATFORMTHEME": "qt6ct", "XDG_CONFIG_HOME": home}


def gtk(theme):
    """GNOME's choice once qt6-gtk-platformtheme is installed, with one of its themes."""
    return {"QT_QPA_PLATFORMTHEME": "gtk3", "GTK_THEME": theme}


# (what, environment, whether the page is dark). Each environment is made once the display is.
PALETTES = [
    ("fusion", lambda: {"QT_STYLE_OVERRIDE": "fusion"}, False),
    ("Adwaita through GTK", lambda: gtk("Adwaita"), False),
    ("Adwaita-dark through GTK", lambda: gtk("Adwaita:dark"), True),
    ("qt6ct darker", lambda: qt6ct("darker"), True),
]

STYLES = [
    ("fusion", lambda: {"QT_STYLE_OVERRIDE": "fusion"}),
    ("windows", lambda: {"QT_STYLE_OVERRIDE": "windows"}),
    ("qt6ct-style", lambda: {"QT_STYLE_OVERRIDE": "qt6ct-style"}),
    ("qt6ct-style under qt6ct", lambda: dict(qt6ct(None), QT_STYLE_OVERRIDE="qt6ct-style")),
    ("GTK theme", lambda: gtk("Adwaita")),
    ("GTK theme, dark", lambda: gtk("Adwaita:dark")),
]


def text_columns(pixels):
    """The columns of a tab's caption: ink in the tab's middle rows, leaving out the columns
    its frame's upright lines stand in (ink down most of the tab's height)."""
    bg = pixels.background()
    ink = pixels.ink(60, bg)
    by_column = {}
    for x, y, _ in ink:
        by_column.setdefault(x, set()).add(y)
    frame = {x for x, ys in by_column.items() if len(ys) >= 0.7 * pixels.height}
    top, bottom = int(pixels.height * 0.25), int(pixels.height * 0.8)
    text = sorted({x for x, y, _ in ink if top <= y < bottom and x not in frame})
    return text, sorted(frame)


class Palettes(unittest.TestCase):
    def check(self, what, env, dark):
        app = harness.Korvella(env=env())
        try:
            label = app.sentence_label()
            frame = harness.stable_crop(app.device_rect(label), what="the sentence")
            page = frame.background()
            ink = harness.text_colour(frame, page)
            instruction = app.device_rect([c for c in label.parent
                                           if c.getRoleName() == "label"][1])
            other = harness.stable_crop(instruction, what="the instruction")
            ratio = harness.contrast(ink, page)
            sys.stderr.write("%s: sentence %s on %s, %.2f:1; instruction %.2f:1\n"
                             % (what, ink, page, ratio,
                                harness.contrast(harness.text_colour(other), other.background())))
            self.assertEqual(harness.luminance(page) < 0.2, dark,
                             "%s: the page is %s" % (what, "dark" if dark else "light"))
            self.assertGreaterEqual(ratio, READABLE,
                                    "%s: the sentence %s on %s" % (what, ink, page))
            if dark:
                r, g, b = ink
                self.assertTrue(b > r + 20 and b > g + 20, "%s: the sentence is blue, not %s"
                                % (what, ink))
            else:
                # Anti-aliasing leaves even the glyphs' cores a little off the drawn colour.
                self.assertTrue(max(ink[0], ink[1]) <= 40 and ink[2] >= 215,
                                "%s: the sentence keeps its pure blue, not %s" % (what, ink))
            # The rest of the window keeps the user's colours.
            self.assertGreaterEqual(harness.contrast(harness.text_colour(other),
                                                     other.background()), READABLE)
            if dark:
                app.save_screenshot(display, "practice-%s.png" % slug(what, "-"))
        finally:
            self.assertEqual(app.close(), 0)


class TabCaptions(unittest.TestCase):
    """Each caption's ink stands inside its tab, clear of the tab's edges, and is as wide as
    the same caption under fusion, where it is known to be whole."""

    widths = {}

    def check(self, what, env):
        app = harness.Korvella(env=env())
        try:
            rects = {caption: app.device_rect(app.tab(caption)) for caption in CAPTIONS}
            pixels = harness.stable_crop(app.device_rect(app.page_list()), what="the tabs")
            bar = app.device_rect(app.page_list())
            app.save_screenshot(display, "tabs-%s.png" % slug(what, "-"))
        finally:
            self.assertEqual(app.close(), 0)
        widths = {}
        for caption, (x, y, w, h) in rects.items():
            tab = pixels.crop((x - bar[0], y - bar[1], w, h))
            text, frame = text_columns(tab)
            self.assertTrue(text, "%s: %s has a caption" % (what, caption))
            left = min(text) - max([f for f in frame if f < min(text)], default=-1) - 1
            right = min([f for f in frame if f > max(text)], default=tab.width) - max(text) - 1
            widths[caption] = max(text) - min(text) + 1
            sys.stderr.write("%s, %s: caption %d px wide, %d px clear on the left, %d on the "
                             "right (tab %d px)\n" % (what, caption, widths[caption], left, right,
                                                      w))
            self.assertGreaterEqual(min(left, right), 2,
                                    "%s: %s stands clear of its tab's edges" % (what, caption))
        reference = TabCaptions.widths.setdefault("fusion", widths)
        for caption in CAPTIONS:
            self.assertAlmostEqual(widths[caption], reference[caption], delta=2,
                                   msg="%s: %s is as wide as it is whole" % (what, caption))


def slug(what, joiner="_"):
    """`what` in lower-case letters and digits, words joined by `joiner`."""
    return joiner.join("".join(c if c.isalnum() else " " for c in what.lower()).split())


for _number, (_what, _env, _dark) in enumerate(PALETTES):
    setattr(Palettes, "test_%d_%s" % (_number, slug(_what)),
            lambda self, w=_what, e=_env, d=_dark: self.check(w, e, d))
for _number, (_what, _env) in enumerate(STYLES):
    setattr(TabCaptions, "test_%d_%s" % (_number, slug(_what)),
            lambda self, w=_what, e=_env: self.check(w, e))

if __name__ == "__main__":
    harness.run_tests(globals())

"""What a screen reader gets: Chromium's accessibility tree (the one it hands to the system's
accessibility interface), read through the DevTools protocol."""

import os
import sys
import unittest

sys.path.insert(0, os.path.dirname(__file__))
import cdp  # noqa: E402

INSTRUCTION = "Введите предложение и нажмите <Enter>"
COUNT_LABEL = "Количество чисел в одном предложении"

browser = None


def setUpModule():
    global browser
    cdp.check_setup()
    browser = cdp.Browser()


def tearDownModule():
    browser.close()


class Tree:
    """The full accessibility tree, its nodes found by the id of the element they stand for."""

    def __init__(self, tab):
        self.nodes = [n for n in tab.ax_nodes()]
        self.by_ax = {n["nodeId"]: n for n in self.nodes}
        ids = {}

        def walk(node):
            attrs = node.get("attributes", [])
            for k, v in zip(attrs[::2], attrs[1::2]):
                if k == "id":
                    ids[node["backendNodeId"]] = v
            for child in node.get("children", []) + node.get("shadowRoots", []):
                walk(child)
            if "contentDocument" in node:
                walk(node["contentDocument"])
        walk(tab.call("DOM.getDocument", {"depth": -1, "pierce": True})["root"])
        self.by_id = {}
        for n in self.nodes:
            if n.get("backendDOMNodeId") in ids:
                self.by_id[ids[n["backendDOMNodeId"]]] = n

    def node(self, element_id):
        n = self.by_id.get(element_id)
        return None if n is None or n.get("ignored") else n

    @staticmethod
    def role(n):
        return n.get("role", {}).get("value")

    @staticmethod
    def name(n):
        return n.get("name", {}).get("value", "")

    @staticmethod
    def prop(n, name):
        for p in n.get("properties", []):
            if p["name"] == name:
                return p["value"].get("value")
        return None

    def text_under(self, n):
        """What a screen reader reads inside a node: the static texts below it."""
        out = []
        for child in n.get("childIds", []):
            c = self.by_ax.get(child)
            if c is None:
                continue
            if self.role(c) in ("StaticText", "InlineTextBox"):
                if self.role(c) == "StaticText":
                    out.append(self.name(c))
            else:
                out.append(self.text_under(c))
        return "".join(out)

    def parent(self, n):
        return self.by_ax.get(n.get("parentId"))


class Accessibility(unittest.TestCase):
    def setUp(self):
        self.tab = browser.page
        self.tab.navigate(cdp.file_url(cdp.WEB_FILE))

    def show_page(self, n):
        self.tab.click("TabSheet%d-tab" % n)
        cdp.wait_for(lambda: self.tab.visible("TabSheet%d" % n), 5, "page %d shown" % n)

    def expect(self, tree, element_id, role, name=None):
        n = tree.node(element_id)
        self.assertIsNotNone(n, "%s is in the tree" % element_id)
        self.assertEqual(Tree.role(n), role, "%s's role" % element_id)
        if name is not None:
            self.assertEqual(Tree.name(n), name, "%s's name" % element_id)
        return n

    def test_practice_page(self):
        tree = Tree(self.tab)
        tabs = [self.expect(tree, "TabSheet%d-tab" % i, "tab", caption)
                for i, caption in ((1, "Korvella"), (2, "Настройка"), (3, "О программе"))]
        self.assertEqual(Tree.role(tree.parent(tabs[0])), "tablist")
        self.assertEqual([bool(Tree.prop(t, "selected")) for t in tabs], [True, False, False])
        self.expect(tree, "TabSheet1", "tabpanel", "Korvella")
        entry = self.expect(tree, "Edit1", "textbox", INSTRUCTION)
        self.assertTrue(Tree.prop(entry, "focused"), "the entry box has the focus")
        sentence = self.tab.text("Label1")
        self.assertTrue(cdp.is_sentence(sentence, 3))
        self.assertEqual(tree.text_under(tree.node("Label1")), sentence,
                         "the sentence is read whole")
        status = self.expect(tree, "StatusBar1", "status")
        self.assertEqual(Tree.prop(status, "live"), "polite")
        self.assertEqual(tree.text_under(status), "")
        # The other pages' controls are not read while their pages are hidden.
        for hidden in ("SpinEdit2", "Button1", "Image2", "Label2"):
            self.assertIsNone(tree.node(hidden), "%s is hidden from the reader" % hidden)

    def test_status_after_completion(self):
        sentence = self.tab.text("Label1")
        self.tab.keypad(sentence)
        self.tab.enter(keypad=True)
        cdp.wait_for(lambda: self.tab.text("Edit1") == "", 5, "a completion")
        tree = Tree(self.tab)
        status = self.expect(tree, "StatusBar1", "status")
        self.assertEqual(tree.text_under(status), "You time is:...")
        self.assertEqual(Tree.prop(status, "live"), "polite")
        self.assertNotEqual(tree.text_under(tree.node("Label1")), sentence, "a fresh row read")

    def test_what_is_said_after_completions(self):
        # The fresh row through the page's announcer, the timing message through the status
        # line's own live region: each said once, neither in the other's words.
        def said(tree):
            return tree.text_under(tree.node("KorvellaAnnouncer")).rstrip("\u00a0")

        for message in (r"You time is:\.\.\.", r"You time is:\.\.\." + cdp.TIME):
            self.tab.keypad(self.tab.text("Label1"))
            self.tab.enter(keypad=True)
            cdp.wait_for(lambda: self.tab.text("Edit1") == "", 5, "a completion")
            row = self.tab.text("Label1")
            tree = cdp.wait_for(lambda: (lambda t: t if said(t) == row else None)(Tree(self.tab)),
                                5, "the fresh row %r said" % row)
            self.assertEqual(Tree.prop(tree.node("KorvellaAnnouncer"), "live"), "polite")
            self.assertRegex(tree.text_under(tree.node("StatusBar1")), "^%s$" % message)

    def test_settings_page(self):
        self.show_page(2)
        tree = Tree(self.tab)
        self.expect(tree, "TabSheet2", "tabpanel", "Настройка")
        self.assertTrue(Tree.prop(tree.node("TabSheet2-tab"), "selected"))
        self.expect(tree, "GroupBox2", "group", "Настройка")
        count = self.expect(tree, "SpinEdit2", "spinbutton", COUNT_LABEL)
        self.assertEqual(str(count.get("value", {}).get("value")), "3")
        self.expect(tree, "Button1", "button", "Восстановить")
        self.expect(tree, "Button2", "button", "Применить")
        self.assertIsNone(tree.node("Edit1"))

    def test_about_page(self):
        self.show_page(3)
        tree = Tree(self.tab)
        self.expect(tree, "TabSheet3", "tabpanel", "О программе")
        picture = tree.node("Image2")
        self.assertIsNotNone(picture)
        self.assertIn(Tree.role(picture), ("image", "img"))
        self.assertTrue(Tree.name(picture).strip(), "the picture has a name")
        texts = [tree.text_under(tree.node(i)) for i in ("Label2", "Label3", "Label5", "Label6")]
        self.assertEqual(texts, ["Korvella", "Версия 1.0", "Автор:Korvella",
                                 "www.korvella.example"])
        self.assertNotIn("link", [Tree.role(n) for n in tree.nodes if not n.get("ignored")])


if __name__ == "__main__":
    cdp.run_tests(globals())

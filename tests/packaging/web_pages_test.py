"""The browser build's page maker: both pages hold the program's script and its WebAssembly
whole, and the pictures the program names after its script, the single page loads nothing, each
security policy admits exactly the page's own scripts, the served folder registers its service
worker only once the program has drawn, and its worker, manifest and page name only files that
are there."""

import base64
import hashlib
import json
import os
import re
import shutil
import struct
import subprocess
import sys
import tempfile
import unittest
from html.parser import HTMLParser

ROOT = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..")
MAKER = os.path.join(ROOT, "packaging", "web", "make_pages.py")
ICONS = [os.path.join(ROOT, "packaging", "icons", "%dx%d" % (s, s), "korvella.png")
         for s in (32, 48, 64, 128, 256)]
PICTURES = [os.path.join(ROOT, "src", "window", "images", name)
            for name in ("about.png", "about-124.png")]
# A script with what would end or break an inline <script> early, and a value to read back.
SCRIPT = ('var korvellaText = "</script><p>x</p><!--" + \'</SCRIPT >\';\n'
          'console.log(JSON.stringify(korvellaText));\n')


# The page's WebAssembly block, as the head's script finds it (its text given first).
BLOCK = """const block = {textContent: %s, remove() {}};
globalThis.document = {getElementById: id => (id === 'KorvellaWasm' ? block : null)};
"""

# Runs the single page's head script with a stand-in WebAssembly: what it compiles, what it
# instantiates and what it hands the program's script, and whether at once (so that main runs as
# the script is read); then what main's return and a failure do at the end.
EARLY_PROBE = BLOCK + """const out = {};
globalThis.WebAssembly = {
    Module: function (bytes) { out.compiled = Array.from(bytes); this.made = 'module'; },
    Instance: function (module, imports) {
        out.instantiated = [module.made, imports];
        this.made = 'instance';
    },
};
%s
Module.instantiateWasm({env: 'imports'}, instance => { out.received = instance.made; });
out.receivedAtOnce = out.received !== undefined;
Module.quit(0, new Error('main returned'));
try { Module.quit(1, new Error('main failed')); } catch (e) { out.failure = e.message; }
process.stdout.write(JSON.stringify(out));
"""

# The same where the browser refuses to compile the module at once on the page's thread: it is
# compiled in the background, and the instance handed over when it is made.
REFUSED_PROBE = BLOCK + """const out = {};
globalThis.WebAssembly = {
    Module: function () { throw new RangeError('too large for the main thread'); },
    compile: bytes => { out.compiled = Array.from(bytes); return Promise.resolve('module'); },
    instantiate: (module, imports) => Promise.resolve('instance of ' + module),
};
%s
Module.instantiateWasm({}, instance => {
    out.received = instance;
    process.stdout.write(JSON.stringify(out));
});
"""

# The served page's last script with a stand-in browser: when it registers the service worker.
# `steps` are run in turn, each a JavaScript statement; after each, what has been registered.
REGISTER_PROBE = """const out = [];
const frames = [], timers = [];
let watcher = null;
globalThis.location = {protocol: 'https:'};
globalThis.navigator = {serviceWorker: {register: url => { out.at(-1).push(url); }}};
globalThis.document = {documentElement: {dataset: {}}};
globalThis.requestAnimationFrame = f => frames.push(f);
globalThis.setTimeout = f => timers.push(f);
globalThis.MutationObserver = function (f) {
    this.observe = (node, options) => { watcher = () => f([], this); };
    this.disconnect = () => { watcher = null; };
};
const frame = () => frames.splice(0).forEach(f => f());
const later = () => timers.splice(0).forEach(f => f());
const ready = () => { document.documentElement.dataset.korvellaReady = '1'; if (watcher) watcher(); };
%s
for (const step of %s) { out.push([step]); eval(step); }
process.stdout.write(JSON.stringify(out));
"""


class Page(HTMLParser):
    """The scripts (each with whether it runs, or is a data block, and its id), the attributes
    that load things, and the policy of one page."""

    def __init__(self, text):
        super().__init__(convert_charrefs=True)
        self.scripts, self.loads, self.policy = [], [], None
        self._in_script = False
        self.feed(text)

    def handle_starttag(self, tag, attrs):
        attrs = dict(attrs)
        if tag == "script":
            self._in_script = True
            kind = (attrs.get("type") or "").lower()
            self.scripts.append({"src": attrs.get("src"), "text": "", "id": attrs.get("id"),
                                 "runs": kind in ("", "text/javascript", "module")})
        if tag == "meta" and attrs.get("http-equiv", "").lower() == "content-security-policy":
            self.policy = attrs["content"]
        for name in ("src", "href"):
            if name in attrs:
                self.loads.append(attrs[name])

    def handle_endtag(self, tag):
        if tag == "script":
            self._in_script = False

    def handle_data(self, data):
        if self._in_script:
            self.scripts[-1]["text"] += data


def runs(page):
    return [s for s in page.scripts if s["runs"]]


def blocks(page):
    return {s["id"]: s["text"] for s in page.scripts if not s["runs"]}


def digest(text):
    return "'sha256-%s'" % base64.b64encode(hashlib.sha256(text.encode()).digest()).decode()


def png_size(path):
    with open(path, "rb") as f:
        return struct.unpack(">II", f.read(24)[16:24])


class WebPagesTest(unittest.TestCase):
    @classmethod
    def setUpClass(cls):
        cls.dir = tempfile.TemporaryDirectory()
        cls.out = cls.make("wasm-1")

    @classmethod
    def tearDownClass(cls):
        cls.dir.cleanup()

    @classmethod
    def make(cls, wasm_bytes):
        out = tempfile.mkdtemp(dir=cls.dir.name)
        script = os.path.join(out, "in.js")
        wasm = os.path.join(out, "in.wasm")
        with open(script, "w") as f:
            f.write(SCRIPT)
        with open(wasm, "w") as f:
            f.write(wasm_bytes)
        subprocess.run([sys.executable, MAKER, "--name", "Korvella", "--version", "1.0",
                        "--script", script, "--wasm", wasm,
                        "--terser", shutil.which("terser") or "terser",
                        "--single", os.path.join(out, "korvella.html"),
                        "--site", os.path.join(out, "site")]
                       + [a for p in PICTURES for a in ("--picture", p)] + ICONS, check=True)
        return out

    def read(self, *path):
        with open(os.path.join(self.out, *path), encoding="utf-8") as f:
            return f.read()

    def test_both_pages_hold_the_program_whole(self):
        for path in (["korvella.html"], ["site", "index.html"]):
            whole = self.read(*path)
            page = Page(whole)
            # The WebAssembly's in the head, then the program's; the served page's worker
            # registration after them.
            self.assertEqual([s["src"] for s in page.scripts], [None] * len(page.scripts), path)
            early, text = runs(page)[0]["text"], runs(page)[1]["text"]
            self.assertLess(whole.index(early), whole.index("</head>"), path)
            # The WebAssembly's base64 in a data block the head's script reads, before it.
            wasm = blocks(page)["KorvellaWasm"]
            self.assertLess(whole.index(wasm), whole.index(early), path)
            # It compiles the WebAssembly, byte for byte as made, and hands the program its
            # instance as soon as the program's script asks for it with its imports. main's
            # return ends nothing; a failure is still thrown.
            run = subprocess.run(["node", "-e", EARLY_PROBE % (json.dumps(wasm), early)],
                                 capture_output=True, text=True, check=True)
            out = json.loads(run.stdout)
            self.assertEqual(bytes(out["compiled"]), b"wasm-1", path)
            self.assertEqual(out["instantiated"], ["module", {"env": "imports"}], path)
            self.assertEqual(out["received"], "instance", path)
            self.assertTrue(out["receivedAtOnce"], path)
            self.assertEqual(out.get("failure"), "main failed", path)
            run = subprocess.run(["node", "-e", REFUSED_PROBE % (json.dumps(wasm), early)],
                                 capture_output=True, text=True, check=True)
            out = json.loads(run.stdout)
            self.assertEqual(bytes(out["compiled"]), b"wasm-1", path)
            self.assertEqual(out["received"], "instance of module", path)
            # The script as the browser reads it runs, and means what the program's did.
            run = subprocess.run(["node", "-e", text], capture_output=True, text=True,
                                 check=True)
            self.assertEqual(json.loads(run.stdout), "</script><p>x</p><!--</SCRIPT >", path)
            self.assertIn("<title>Korvella v1.0</title>", whole)
        # Everything the single page refers to is inside it.
        for load in Page(self.read("korvella.html")).loads:
            self.assertTrue(load.startswith("data:"), "the single page loads %r" % load)

    def test_both_pages_carry_the_pictures_after_the_program(self):
        for path in (["korvella.html"], ["site", "index.html"]):
            whole = self.read(*path)
            page = Page(whole)
            program = runs(page)[1]["text"]
            for picture in PICTURES:
                name = os.path.splitext(os.path.basename(picture))[0]
                text = blocks(page)["KorvellaPicture-" + name]
                with open(picture, "rb") as f:
                    self.assertEqual(base64.b64decode(text), f.read(), (path, name))
                # Read by the page only once the program has run.
                self.assertGreater(whole.index(text), whole.index(program), (path, name))

    def test_served_page_registers_its_worker_once_the_program_has_drawn(self):
        scripts = runs(Page(self.read("site", "index.html")))
        self.assertEqual(len(scripts), 3)
        register = scripts[2]["text"]
        # Steps after the script has run, and what each registered: the program ready while the
        # page is read (the usual start), or later (its WebAssembly compiled in the background).
        for before, steps in (
                ("ready();", ["frame()", "later()"]),
                ("", ["frame()", "later()", "ready()", "frame()", "later()", "ready()",
                      "frame()", "later()"])):
            run = subprocess.run(["node", "-e", REGISTER_PROBE % (before + register,
                                                                  json.dumps(steps))],
                                 capture_output=True, text=True, check=True)
            registered = [urls for step, *urls in json.loads(run.stdout)]
            expected = [[]] * (len(steps) - 1) + [["sw.js"]]
            if not before:
                # Once only, after the frame that follows the program's ready mark.
                expected = [[], [], [], [], ["sw.js"], [], [], []]
            self.assertEqual(registered, expected, before or "ready later")

    def test_security_policies_admit_exactly_the_pages_own_scripts(self):
        for path in (["korvella.html"], ["site", "index.html"]):
            page = Page(self.read(*path))
            self.assertIsNotNone(page.policy, path)
            rules = dict((rule.split()[0], rule.split()[1:])
                         for rule in page.policy.split(";") if rule.strip())
            self.assertEqual(rules["default-src"], ["'none'"], path)
            hashes = [s for s in rules["script-src"] if s.startswith("'sha256-")]
            inline = [digest(s["text"]) for s in runs(page) if s["src"] is None]
            self.assertEqual(sorted(hashes), sorted(inline), path)
        single = Page(self.read("korvella.html")).policy
        # The single page may ask nothing of any server, not even its own folder.
        self.assertNotIn("'self'", single)
        self.assertNotIn("connect-src", single)

    def test_served_folder_names_only_files_that_are_there(self):
        worker = self.read("site", "sw.js")
        files = json.loads(re.search(r"const FILES = (\[.*?\]);", worker).group(1))
        self.assertEqual(files[0], "./")
        for file in files[1:]:
            self.assertTrue(os.path.isfile(os.path.join(self.out, "site", file)), file)
        for needed in ("index.html", "manifest.webmanifest"):
            self.assertIn(needed, files)
        manifest = json.loads(self.read("site", "manifest.webmanifest"))
        self.assertEqual(manifest["start_url"], "./")
        for icon in manifest["icons"]:
            self.assertIn(icon["src"], files)
            size = png_size(os.path.join(self.out, "site", icon["src"]))
            self.assertEqual(icon["sizes"], "%dx%d" % size)
        # An icon large enough for the browser to install the folder as an app.
        self.assertTrue(any(png_size(os.path.join(self.out, "site", i["src"]))[0] >= 144
                            for i in manifest["icons"]))
        index = Page(self.read("site", "index.html"))
        for load in index.loads:
            self.assertIn(load, files, "index.html loads %r, which the worker does not keep"
                          % load)

    def test_a_new_build_is_a_new_cache(self):
        name = re.compile(r"const CACHE = '([^']+)'")
        first = name.search(self.read("site", "sw.js")).group(1)
        again = self.make("wasm-1")
        changed = self.make("wasm-2")
        with open(os.path.join(again, "site", "sw.js")) as f:
            self.assertEqual(name.search(f.read()).group(1), first)
        with open(os.path.join(changed, "site", "sw.js")) as f:
            self.assertNotEqual(name.search(f.read()).group(1), first)


if __name__ == "__main__":
    unittest.main()

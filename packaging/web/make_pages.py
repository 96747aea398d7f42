#!/usr/bin/env python3
"""Builds the browser build's two ways of shipping from the linked program.

  korvella.html  one self-contained page: the program's WebAssembly (compiled from the page's
                 head, while the rest is read), its script, pictures and icon, for opening
                 from disk with no server and no network;
  site/          a folder for a static web host: index.html, the same page with its icon beside
                 it, a web app manifest with its icons, and a service worker caching those
                 files for working offline.

Both pages carry the pictures the program names but does not hold (--picture, each drawn for
one density) as base64 after the program's script, read only when one is first drawn.

usage: make_pages.py --name N --version V --script JS --wasm WASM --terser TERSER
                     --single OUT.html --site DIR [--picture PICTURE.png]... ICON.png..."""

import argparse
import base64
import hashlib
import importlib.util
import json
import os
import re
import shutil
import struct
import subprocess
import sys

HERE = os.path.dirname(os.path.abspath(__file__))
# The name a picture the page carries goes by is embed_art.py's, which gives the program the
# same names (it is a script, not a package: loaded from its file).
_found = importlib.util.spec_from_file_location(
    "embed_art", os.path.join(HERE, "..", "art", "embed_art.py"))
embed_art = importlib.util.module_from_spec(_found)
_found.loader.exec_module(embed_art)


def fail(message):
    sys.stderr.write("make_pages.py: %s\n" % message)
    sys.exit(1)


def read(path, mode="r"):
    try:
        with open(path, mode) as f:
            return f.read()
    except OSError as e:
        fail("%s: %s" % (path, e.strerror))


def write(path, data):
    os.makedirs(os.path.dirname(path) or ".", exist_ok=True)
    with open(path, "wb" if isinstance(data, bytes) else "w") as f:
        f.write(data)


def png_size(path):
    data = read(path, "rb")
    if data[:8] != b"\x89PNG\r\n\x1a\n":
        fail("%s: not a PNG file" % path)
    return struct.unpack(">II", data[16:24])


def sha256(text):
    return "'sha256-%s'" % base64.b64encode(hashlib.sha256(text.encode()).digest()).decode()


def inline_script(js):
    # Inside <script>, only "</script" (any case) would end it early; "<!--" could start a
    # comment state. Both are written with an escaped slash or bang, the same JavaScript.
    js = re.sub(r"</(script)", r"<\\/\1", js, flags=re.IGNORECASE)
    return js.replace("<!--", "<\\!--")


def program_script(path, terser):
    """The program's script as both pages ship it: minified (its local and top-level names
    shortened, what nothing calls left out; `Module`, which the head's script hands it, kept),
    and marked for the browser to compile all of it as it is first read: most of it runs as the
    form is built, and a function compiled only when first called is read twice, skimmed with
    the rest and then again whole."""
    env = dict(os.environ)
    # Debian's terser finds its modules among the system's, as Emscripten's tools do.
    if os.path.isdir("/usr/share/nodejs"):
        env["NODE_PATH"] = os.pathsep.join(p for p in ("/usr/share/nodejs", env.get("NODE_PATH"))
                                           if p)
    try:
        # ASCII only, escapes kept: one other character would have the browser hold the whole
        # script in two bytes a character.
        done = subprocess.run([terser, "--ecma", "2020", "--compress", "passes=2,toplevel=true",
                               "--mangle", "toplevel=true,reserved=[Module]",
                               "--format", "ascii_only=true", "--", path],
                              env=env, stdout=subprocess.PIPE, stderr=subprocess.PIPE, check=False)
    except OSError as e:
        fail("%s: %s (bash scripts/deps.sh web installs terser)" % (terser, e.strerror))
    if done.returncode != 0 or not done.stdout.strip():
        fail("%s could not minify %s:\n%s" % (terser, path, done.stderr.decode(errors="replace")))
    return "//# allFunctionsCalledOnLoad\n" + done.stdout.decode().strip() + "\n"


def wasm_block(wasm):
    """The program's WebAssembly as a data block (base64), which the page does not run: the
    head's script reads it."""
    return '<script type="application/wasm" id="KorvellaWasm">%s</script>' % (
        base64.b64encode(wasm).decode())


def early_script():
    """The head's script that has the WebAssembly compiled from its data block while the
    page is read."""
    return inline_script(read(os.path.join(HERE, "early_wasm.js")))


def pictures_block(paths):
    """The pictures as data blocks, which the page neither runs nor shows: each PNG file in
    base64, by its name."""
    return "".join('\n<script type="image/png" id="KorvellaPicture-%s">%s</script>'
                   % (embed_art.in_page_name(path), base64.b64encode(read(path, "rb")).decode())
                   for path in paths)


def page(name, version, style, head, body, policy):
    text = read(os.path.join(HERE, "page.html"))
    for key, value in (("@TITLE@", "%s v%s" % (name, version)), ("@POLICY@", policy),
                       ("@HEAD@", head), ("@STYLE@", style), ("@BODY@", body)):
        text = text.replace(key, value)
    return text


def main():
    parser = argparse.ArgumentParser()
    for option in ("name", "version", "script", "wasm", "terser", "single", "site"):
        parser.add_argument("--" + option, required=True)
    parser.add_argument("--picture", action="append", default=[])
    parser.add_argument("icons", nargs="+")
    args = parser.parse_args()

    style = read(os.path.join(HERE, "korvella.css"))
    icons = sorted(((png_size(path)[0], path) for path in args.icons))
    smallest = icons[0][1]
    icon_url = "data:image/png;base64," + base64.b64encode(read(smallest, "rb")).decode()

    # Both pages carry the program whole: its WebAssembly compiled from the page's own bytes,
    # begun in its head, and its script. The program then runs as the page is read, before its
    # first frame, with nothing to wait for: a page that fetched its program would paint once
    # without it and run it only when the host has answered.
    program_js = inline_script(program_script(args.script, args.terser))
    early_js = early_script()
    program = ('%s<script>%s</script>' % (wasm_block(read(args.wasm, "rb")), early_js),
               '<script>%s</script>%s' % (program_js, pictures_block(args.picture)))

    # The single page: nothing from anywhere, not even its own folder.
    policy = ("default-src 'none'; script-src %s %s 'wasm-unsafe-eval'; "
              "style-src 'unsafe-inline'; img-src data:; form-action 'none'; base-uri 'none'"
              % (sha256(early_js), sha256(program_js)))
    write(args.single, page(args.name, args.version, style,
                            '<link rel="icon" href="%s">\n%s' % (icon_url, program[0]),
                            program[1], policy))

    # The served folder.
    site = args.site
    if os.path.isdir(site):
        shutil.rmtree(site)
    os.makedirs(os.path.join(site, "icons"))
    manifest_icons = []
    for size, path in icons:
        file = "icons/korvella-%d.png" % size
        shutil.copyfile(path, os.path.join(site, file))
        manifest_icons.append({"src": file, "sizes": "%dx%d" % (size, size), "type": "image/png",
                               "purpose": "any"})
    manifest = {
        "id": "./", "name": args.name, "short_name": args.name, "lang": "ru",
        "description": "Набор чисел на цифровой клавиатуре",
        "start_url": "./", "scope": "./", "display": "standalone",
        "background_color": "#efefef", "theme_color": "#efefef", "icons": manifest_icons,
    }
    write(os.path.join(site, "manifest.webmanifest"), json.dumps(manifest, ensure_ascii=False,
                                                                 indent=2) + "\n")
    # The service worker is registered once the program has drawn its first frame: its install
    # asks the host for every file again, which would else share the host and the browser's
    # time with the start.
    register = ("if ('serviceWorker' in navigator && location.protocol !== 'file:') {"
                " const root = document.documentElement;"
                " const register = () => requestAnimationFrame(() => setTimeout(() =>"
                " navigator.serviceWorker.register('sw.js')));"
                " if (root.dataset.korvellaReady) register();"
                " else new MutationObserver((changes, watch) => {"
                " if (root.dataset.korvellaReady) { watch.disconnect(); register(); } })"
                ".observe(root, {attributes: true, attributeFilter: ['data-korvella-ready']}); }")
    policy = ("default-src 'none'; script-src %s %s %s 'wasm-unsafe-eval'; "
              "style-src 'unsafe-inline'; img-src 'self'; manifest-src 'self'; "
              "worker-src 'self'; form-action 'none'; base-uri 'none'"
              % (sha256(early_js), sha256(program_js), sha256(register)))
    head = ('<link rel="icon" href="icons/korvella-%d.png">\n'
            '<link rel="manifest" href="manifest.webmanifest">\n%s' % (icons[0][0], program[0]))
    body = '%s\n<script>%s</script>' % (program[1], register)
    write(os.path.join(site, "index.html"), page(args.name, args.version, style, head, body,
                                                 policy))

    files = ["./", "index.html", "manifest.webmanifest"]
    files += [icon["src"] for icon in manifest_icons]
    # A new build is a new cache: named by what it holds.
    digest = hashlib.sha256()
    for file in files[1:]:
        digest.update(read(os.path.join(site, file), "rb"))
    worker = read(os.path.join(HERE, "sw.js"))
    worker = worker.replace("@CACHE@", "korvella-%s-%s" % (args.version, digest.hexdigest()[:12]))
    worker = worker.replace("@FILES@", json.dumps(files))
    write(os.path.join(site, "sw.js"), worker)


if __name__ == "__main__":
    main()

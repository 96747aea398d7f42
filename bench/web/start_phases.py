"""Where korvella.html's start goes, in one headless Chromium: medians over fresh tabs of the
moments (ms from navigation) the page reaches, read by probes set before the page's own scripts,
beside the bare page's first frame.

  document created  the page's document exists, before any of its own bytes are read (the
                    browser's own set-up, the same for both pages)
  compile asked     the head's script has decoded the WebAssembly and asked for it compiled
  compiled          the browser has compiled it (at once in the single page)
  script starts     the program's script, read and compiled, has begun to run
  program runs      the program's instance is made, and main runs
  program drawn     main has built and shown the form (its first request for a frame)
  first frame       the first painted frame with the row in it (as web_bench.py times it)

and, inside main, the time spent in the page's text measuring and in focus() (which lays the
page out), and in each of the platform's calls into the page (named from korvella.js, the
linked script beside the page in the build, when it is there), each with its count (from
file:// the clock counts in 0.1 ms steps: the sums of many short calls are rough). The bare
page's focus() is where it styles and lays itself out and loads its face. The probes cost a
little themselves: web_bench.py gives the figures to compare.

usage: start_phases.py KORVELLA_HTML [ROUNDS]   (default 15)"""

import os
import re
import statistics
import sys

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, os.path.join(HERE, "..", "..", "tests", "web"))
sys.path.insert(0, HERE)
import cdp  # noqa: E402
from web_bench import START_PROBE, time_start  # noqa: E402

PHASE_PROBE = r"""(() => {
    const now = () => performance.now();
    const p = window.__phases = {measuring: 0, focusing: 0, created: now(), calls: {}};
    // The head's script sets Module; the program's script reads it first of all.
    let module;
    Object.defineProperty(window, 'Module', {configurable: true, set: value => { module = value; },
        get: () => {
            p.scriptStarts = now();
            Object.defineProperty(window, 'Module', {value: module, writable: true});
            return module;
        }});
    const timed = (owner, name, key) => {
        const f = owner[name];
        owner[name] = function () {
            const t = now();
            try { return f.apply(this, arguments); } finally { p[key] += now() - t; }
        };
    };
    timed(CanvasRenderingContext2D.prototype, 'measureText', 'measuring');
    if (window.OffscreenCanvasRenderingContext2D)
        timed(OffscreenCanvasRenderingContext2D.prototype, 'measureText', 'measuring');
    timed(HTMLElement.prototype, 'focus', 'focusing');
    // The single page compiles and instantiates at once; the served folder's page through
    // promises.
    const Module = WebAssembly.Module, Instance = WebAssembly.Instance;
    WebAssembly.Module = function (bytes) {
        p.compileAsked = now();
        const made = new Module(bytes);
        p.compiled = now();
        return made;
    };
    WebAssembly.Instance = function (module, imports) {
        // The platform's calls into the page, until main asks its first frame.
        for (const name of Object.keys(imports.a || {})) {
            const f = imports.a[name];
            if (typeof f !== 'function') continue;
            imports.a[name] = function () {
                if (p.programDrawn) return f.apply(this, arguments);
                const t = now();
                try { return f.apply(this, arguments); } finally {
                    const c = p.calls[name] || (p.calls[name] = [0, 0]);
                    c[0] += now() - t;
                    ++c[1];
                }
            };
        }
        const made = new Instance(module, imports);
        p.programRuns = now();
        return made;
    };
    const compile = WebAssembly.compile;
    WebAssembly.compile = function () {
        p.compileAsked = now();
        return compile.apply(this, arguments).then(m => { p.compiled = now(); return m; });
    };
    const instantiate = WebAssembly.instantiate;
    WebAssembly.instantiate = function () {
        return instantiate.apply(this, arguments).then(r => { p.programRuns = now(); return r; });
    };
    // main runs from the instance on, with no frame between: the first frame asked for after
    // it is the program's.
    const frame = window.requestAnimationFrame;
    window.requestAnimationFrame = function (callback) {
        if (p.programRuns && !p.programDrawn) p.programDrawn = now();
        return frame.call(window, callback);
    };
})()"""

ROWS = [("document created", "created"), ("compile asked", "compileAsked"),
        ("compiled", "compiled"), ("script starts", "scriptStarts"),
        ("program runs", "programRuns"), ("program drawn", "programDrawn"),
        ("first frame", "firstFrame"), ("  text measuring in main", "measuring"),
        ("  focus() in main", "focusing")]


def import_names(page):
    """The platform's calls by the names the linked script gives their imports, if it is
    beside the page (or the folder above it): {import: name}."""
    here = os.path.dirname(os.path.abspath(page))
    # korvella.html sits beside it in the build, the served folder's index.html a folder below.
    for script in (os.path.join(here, "korvella.js"), os.path.join(here, "..", "korvella.js")):
        try:
            with open(script) as f:
                text = f.read()
            break
        except OSError:
            continue
    else:
        return {}
    table = re.search(r"asmLibraryArg\s*=\s*\{([^}]*)\}", text)
    return dict(re.findall(r'"(\w+)"\s*:\s*_*(\w+)', table.group(1))) if table else {}


def main():
    page = sys.argv[1]
    rounds = int(sys.argv[2]) if len(sys.argv) > 2 else 15
    bare = os.path.join(HERE, "bare-page.html")
    browser = cdp.Browser(args=["--disable-frame-rate-limit", "--disable-gpu-vsync"],
                          accessibility=False)
    seen, bare_starts, bare_created, bare_focus = [], [], [], []
    try:
        for n in range(rounds):
            for which in (("korvella", "bare") if n % 2 == 0 else ("bare", "korvella")):
                tab = browser.new_tab()
                tab.call("Page.addScriptToEvaluateOnNewDocument", {"source": PHASE_PROBE})
                if which == "bare":
                    bare_starts.append(time_start(tab, cdp.file_url(bare)))
                    phases = tab.js("window.__phases")
                    bare_created.append(phases["created"])
                    bare_focus.append(phases["focusing"])
                else:
                    first = time_start(tab, cdp.file_url(page))
                    phases = tab.js("window.__phases")
                    phases["firstFrame"] = first
                    seen.append(phases)
                tab.call("Page.close")
    finally:
        browser.close()
    print("Chromium headless, %d fresh tabs each, ms from navigation (medians)" % rounds)
    for name, key in ROWS:
        values = [s[key] for s in seen if s.get(key) is not None]
        if values:
            print("%-28s %7.2f" % (name, statistics.median(values)))
    print("%-28s %7.2f" % ("bare page, document created", statistics.median(bare_created)))
    print("%-28s %7.2f" % ("  focus()", statistics.median(bare_focus)))
    print("%-28s %7.2f" % ("bare page, first frame", statistics.median(bare_starts)))
    names = import_names(page)
    calls = {}
    for phases in seen:
        for key, (spent, count) in phases["calls"].items():
            calls.setdefault(key, []).append((spent, count))
    # A call a tab made none of counts as none.
    rows = sorted(((statistics.median([c[0] for c in v] + [0] * (len(seen) - len(v))),
                    statistics.median([c[1] for c in v]), names.get(key, key))
                   for key, v in calls.items()), reverse=True)
    print("the platform's calls in main, ms (median of tabs) and count:")
    for spent, count, name in rows:
        if spent >= 0.05:
            print("  %-26s %7.2f %5d" % (name, spent, count))


if __name__ == "__main__":
    main()

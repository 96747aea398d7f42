"""Where korvella.html's start goes, in one headless Chromium: medians over fresh tabs of the
moments (ms from navigation) the page reaches, read by probes set before the page's own scripts,
beside the bare page's first frame.

  compile asked     the head's script has decoded the WebAssembly and asked for it compiled
  compiled          the browser has compiled it (at once in the single page)
  program runs      the program's instance is made, and main runs
  program drawn     main has built and shown the form (its first request for a frame)
  first frame       the first painted frame with the row in it (as web_bench.py times it)

and, inside main, the time spent in the page's text measuring and in focus() (which lays the
page out). The probes cost a little themselves: web_bench.py gives the figures to compare.

usage: start_phases.py KORVELLA_HTML [ROUNDS]   (default 15)"""

import os
import statistics
import sys

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, os.path.join(HERE, "..", "..", "tests", "web"))
sys.path.insert(0, HERE)
import cdp  # noqa: E402
from web_bench import START_PROBE, time_start  # noqa: E402

PHASE_PROBE = r"""(() => {
    const p = window.__phases = {measuring: 0, focusing: 0};
    const now = () => performance.now();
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

ROWS = [("compile asked", "compileAsked"), ("compiled", "compiled"),
        ("program runs", "programRuns"), ("program drawn", "programDrawn"),
        ("first frame", "firstFrame"), ("  text measuring in main", "measuring"),
        ("  focus() in main", "focusing")]


def main():
    page = sys.argv[1]
    rounds = int(sys.argv[2]) if len(sys.argv) > 2 else 15
    bare = os.path.join(HERE, "bare-page.html")
    browser = cdp.Browser(args=["--disable-frame-rate-limit", "--disable-gpu-vsync"],
                          accessibility=False)
    seen, bare_starts = [], []
    try:
        for n in range(rounds):
            for which in (("korvella", "bare") if n % 2 == 0 else ("bare", "korvella")):
                tab = browser.new_tab()
                if which == "bare":
                    bare_starts.append(time_start(tab, cdp.file_url(bare)))
                else:
                    tab.call("Page.addScriptToEvaluateOnNewDocument", {"source": PHASE_PROBE})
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
    print("%-28s %7.2f" % ("bare page, first frame", statistics.median(bare_starts)))


if __name__ == "__main__":
    main()

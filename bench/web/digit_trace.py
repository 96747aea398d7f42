"""Where a keypad digit's time goes, korvella.html beside the bare input page, from a DevTools
trace of the renderer: for each page, the self time per key of each kind of work on the page's
main thread and on its compositor thread, the elements each style recalculation visited and the
objects each layout laid out, and the composited layers the page has while it is typed into.

Keys are typed as web_bench.py types them (a digit, its frame, Backspace, its frame), on pages
from the same isolating local host, after a warm-up. Tracing slows everything down: compare the
two pages' rows, not either with web_bench.py's figures.

usage: digit_trace.py KORVELLA_HTML [KEYS] [ROUNDS]   (defaults 40 keys, 3 rounds)"""

import collections
import os
import shutil
import statistics
import sys
import tempfile
import time

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, os.path.join(HERE, "..", "..", "tests", "web"))
sys.path.insert(0, HERE)
import cdp  # noqa: E402
from web_bench import ISOLATED, KEY_PROBE  # noqa: E402

CATEGORIES = ",".join(["devtools.timeline", "disabled-by-default-devtools.timeline", "blink",
                       "cc", "input", "toplevel", "v8", "benchmark", "renderer.scheduler"])


def trace(browser, tab, keys):
    tab.js(KEY_PROBE)

    def frames(count):
        return tab.js("window.__keyFrames(%d)" % count, await_promise=True)

    for _ in range(20):
        tab.keypad("5")
        frames(1)
        tab.backspace()
        frames(1)
    browser.events.clear()
    browser.call("Tracing.start", {"transferMode": "ReportEvents",
                                   "traceConfig": {"includedCategories": CATEGORIES.split(",")}})
    times = []
    for _ in range(keys):
        tab.keypad("5")
        times += frames(1)
        tab.backspace()
        frames(1)
    browser.call("Tracing.end")
    events = []
    deadline = time.monotonic() + 60
    while time.monotonic() < deadline:
        done = any(e["method"] == "Tracing.tracingComplete" for e in browser.events)
        for e in browser.events:
            if e["method"] == "Tracing.dataCollected":
                events += e["params"]["value"]
        browser.events.clear()
        if done:
            return events, times
        browser.pump(0.2)
    raise RuntimeError("the trace did not complete")


def layers_while_typing(browser, tab):
    """The composited layers of the page's last frame while a digit and its Backspace are
    typed: content drawn over the input's caret, which the browser composites apart, takes a
    layer of its own."""
    tab.call("LayerTree.enable")
    browser.pump(0.2)
    tab.clear_events()
    tab.keypad("5")
    tab.js("window.__keyFrames(1)", await_promise=True)
    tab.backspace()
    tab.js("window.__keyFrames(1)", await_promise=True)
    browser.pump(0.2)
    trees = [e["layers"] for e in tab.events("LayerTree.layerTreeDidChange") if e.get("layers")]
    tab.call("LayerTree.disable")
    return len(trees[-1]) if trees else None


def self_times(events, url_part):
    """Self time (us) by name on the page's renderer threads: {thread: Counter}, and the
    style/layout sizes."""
    names = {}
    for e in events:
        if e.get("ph") == "M" and e.get("name") == "thread_name":
            names[(e["pid"], e["tid"])] = e["args"]["name"]
    # The renderer that holds the page: the one whose main thread ran its frames.
    pids = collections.Counter(e["pid"] for e in events
                               if names.get((e["pid"], e["tid"])) == "CrRendererMain"
                               and e.get("name") == "UpdateLayoutTree")
    if not pids:
        raise RuntimeError("no style recalculation traced for %s" % url_part)
    pid = pids.most_common(1)[0][0]
    by_thread = collections.defaultdict(list)
    sizes = collections.defaultdict(list)
    for e in events:
        if e.get("pid") != pid or e.get("ph") != "X" or "dur" not in e:
            continue
        thread = names.get((pid, e["tid"]), str(e["tid"]))
        by_thread[thread].append(e)
        data = e.get("args", {}).get("beginData") or e.get("args", {}).get("data") or {}
        if e["name"] == "UpdateLayoutTree":
            count = e.get("args", {}).get("elementCount")
            if count is not None:
                sizes["style elements"].append(count)
        if e["name"] == "Layout" and "dirtyObjects" in data:
            sizes["layout dirty objects"].append(data["dirtyObjects"])
            sizes["layout total objects"].append(data.get("totalObjects", 0))
    result = {}
    for thread, items in by_thread.items():
        items.sort(key=lambda e: (e["ts"], -e["dur"]))
        own = collections.Counter()
        stack = []
        for e in items:
            while stack and stack[-1]["ts"] + stack[-1]["dur"] <= e["ts"]:
                stack.pop()
            if stack:
                own[stack[-1]["name"]] -= min(e["dur"], stack[-1]["ts"] + stack[-1]["dur"]
                                              - e["ts"])
            own[e["name"]] += e["dur"]
            stack.append(e)
        result[thread] = own
    return result, sizes


def main():
    korvella = sys.argv[1]
    keys = int(sys.argv[2]) if len(sys.argv) > 2 else 40
    rounds = int(sys.argv[3]) if len(sys.argv) > 3 else 3
    folder = tempfile.mkdtemp(prefix="korvella-trace-")
    shutil.copy(korvella, os.path.join(folder, "korvella.html"))
    shutil.copy(os.path.join(HERE, "bare-input.html"), folder)
    server = cdp.Static(folder, headers=ISOLATED)
    browser = cdp.Browser(args=["--disable-frame-rate-limit", "--disable-gpu-vsync"],
                          accessibility=False)
    totals = {}
    sizes_all = {}
    key_times = collections.defaultdict(list)
    layers = {}
    try:
        for n in range(rounds):
            pages = ["korvella.html", "bare-input.html"]
            if n % 2:
                pages.reverse()
            for page in pages:
                tab = browser.new_tab()
                tab.navigate(server.url + page)
                events, times = trace(browser, tab, keys)
                layers[page] = layers_while_typing(browser, tab)
                key_times[page] += times
                own, sizes = self_times(events, page)
                for thread, counter in own.items():
                    totals.setdefault(page, {}).setdefault(thread, collections.Counter()) \
                        .update(counter)
                for name, values in sizes.items():
                    sizes_all.setdefault(page, collections.defaultdict(list))[name] += values
                tab.call("Page.close")
    finally:
        browser.close()
        server.close()
        shutil.rmtree(folder, ignore_errors=True)
    # Per typed key: each digit and each Backspace.
    per = 2.0 * keys * rounds
    a, b = "korvella.html", "bare-input.html"
    print("digit to frame, traced: korvella %.3f ms, bare %.3f ms (medians)"
          % (statistics.median(key_times[a]), statistics.median(key_times[b])))
    for thread in ("CrRendererMain", "Compositor"):
        ka, kb = totals[a].get(thread, {}), totals[b].get(thread, {})
        print("\n%s: self time per key, us (korvella, bare, difference)" % thread)
        rows = sorted(set(ka) | set(kb), key=lambda n: -(abs(ka.get(n, 0) - kb.get(n, 0))))
        print("  %-46s %8.1f %8.1f %8.1f" % ("TOTAL", sum(ka.values()) / per,
                                              sum(kb.values()) / per,
                                              (sum(ka.values()) - sum(kb.values())) / per))
        for name in rows[:30]:
            print("  %-46s %8.1f %8.1f %8.1f" % (name[:46], ka.get(name, 0) / per,
                                                  kb.get(name, 0) / per,
                                                  (ka.get(name, 0) - kb.get(name, 0)) / per))
    print("composited layers while typing: korvella %s, bare %s" % (layers[a], layers[b]))
    for page in (a, b):
        for name, values in sorted(sizes_all.get(page, {}).items()):
            print("%s: %s median %s max %s (n=%d)" % (page, name, statistics.median(values),
                                                      max(values), len(values)))


if __name__ == "__main__":
    main()

"""Korvella in the browser against bare pages, in one headless Chromium, interleaved rounds.

  - keypad digit to the next painted frame: korvella.html against bare-input.html (one text
    input); Enter completing a row at count 3 to the next frame, against the digit;
  - start: navigation to the first painted frame with the row in the frame, korvella.html (and
    the served folder's index.html from a local host) against bare-page.html (the same elements
    written in HTML, the row already there);
  - sizes: korvella.html, and the served folder's files compressed (gzip -9).

Frames are painted as soon as there is something to paint (no 60 Hz clock). A key's time runs from the key event's own time stamp to the end of the first frame painted
after it (a task queued from that frame's animation callback runs once it is painted).

usage: web_bench.py KORVELLA_HTML SITE_DIR [ROUNDS] [KEYS]   (defaults 15 rounds, 30 keys)"""

import gzip
import os
import statistics
import sys

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, os.path.join(HERE, "..", "..", "tests", "web"))
import cdp  # noqa: E402

# Times every key: from the event's time stamp to the frame after it. Listens in the capture
# phase on the window, so it sees the key before the page's own handlers.
KEY_PROBE = """(() => {
    window.__keyTimes = [];
    window.addEventListener('keydown', e => {
        const start = e.timeStamp;
        requestAnimationFrame(() => {
            const channel = new MessageChannel();
            channel.port1.onmessage = () => window.__keyTimes.push(performance.now() - start);
            channel.port2.postMessage(0);
        });
    }, true);
})()"""

# Set before the page's own scripts: the time from navigation to the end of the first painted
# frame in which the row label holds text.
START_PROBE = """(() => {
    const look = () => {
        const label = document.getElementById('Label1');
        if (label && label.textContent.length) {
            const channel = new MessageChannel();
            channel.port1.onmessage = () => { window.__startTime = performance.now(); };
            channel.port2.postMessage(0);
        } else {
            requestAnimationFrame(look);
        }
    };
    requestAnimationFrame(look);
})()"""


def median(values):
    return statistics.median(values)


def quartiles(values):
    q = statistics.quantiles(values, n=4)
    return q[0], q[2]


def time_keys(tab, keys, kind):
    tab.js(KEY_PROBE)
    for _ in range(keys):
        if kind == "digit":
            tab.keypad("5")
            tab.backspace()
        else:
            sentence = tab.text("Label1")
            tab.keypad(sentence)
            tab.js("window.__keyTimes = []")
            tab.enter(keypad=True)
            cdp.wait_for(lambda: tab.text("Edit1") == "", 5, "a completion")
        cdp.wait_for(lambda: tab.js("window.__keyTimes.length") >= (2 if kind == "digit" else 1),
                     5, "the frame after the key")
        times = tab.js("window.__keyTimes")
        tab.js("window.__keyTimes = []")
        yield times[0]


def time_start(tab, url):
    tab.call("Page.addScriptToEvaluateOnNewDocument", {"source": START_PROBE})
    tab.navigate(url, ready=False)
    value = cdp.wait_for(lambda: tab.js("window.__startTime"), 30, "the row drawn")
    tab.wait_ready()
    return value


def report(name, values, unit="ms"):
    low, high = quartiles(values)
    print("%-44s median %8.2f %s   IQR %.2f-%.2f   n=%d" % (name, median(values), unit, low, high,
                                                          len(values)))


def main():
    korvella, site = sys.argv[1], sys.argv[2]
    rounds = int(sys.argv[3]) if len(sys.argv) > 3 else 15
    keys = int(sys.argv[4]) if len(sys.argv) > 4 else 30
    pages = {"korvella": cdp.file_url(korvella),
             "bare input": cdp.file_url(os.path.join(HERE, "bare-input.html")),
             "bare page": cdp.file_url(os.path.join(HERE, "bare-page.html"))}
    # Frames as soon as there is something to paint, not on the next tick of a 60 Hz clock:
    # else every figure rounds to where in 16.7 ms its key happened to land.
    # No accessibility tree either: none is built until a screen reader asks.
    browser = cdp.Browser(args=["--disable-frame-rate-limit", "--disable-gpu-vsync"],
                          accessibility=False)
    times = {"korvella digit": [], "bare digit": [], "korvella Enter": [],
             "korvella start": [], "served start": [], "bare start": []}
    # The served folder from a local host; its service worker is shut out (a fresh tab of one
    # profile would else start from the worker's cache some rounds and not others).
    server = cdp.Static(site)
    pages["served"] = server.url + "index.html"
    try:
        for n in range(rounds):
            # Alternate which page goes first, so neither always has the warmer browser.
            order = [("korvella", "korvella"), ("bare", "bare input")]
            starts = [("korvella", "korvella"), ("served", "served"), ("bare", "bare page")]
            if n % 2:
                order.reverse()
                starts.reverse()
            for who, page in order:
                tab = browser.new_tab()
                tab.navigate(pages[page])
                times[who + " digit"] += list(time_keys(tab, keys, "digit"))
                if who == "korvella":
                    times["korvella Enter"] += list(time_keys(tab, max(3, keys // 6), "enter"))
                tab.call("Page.close")
            for who, page in starts:
                tab = browser.new_tab()
                tab.call("Network.enable")
                tab.call("Network.setBypassServiceWorker", {"bypass": True})
                times[who + " start"].append(time_start(tab, pages[page]))
                tab.call("Page.close")
    finally:
        browser.close()
        server.close()

    print("Chromium headless, %d interleaved rounds" % rounds)
    for name, values in times.items():
        report(name, values)
    print("digit, korvella / bare input:        %.2fx (target <= 1.1x)"
          % (median(times["korvella digit"]) / median(times["bare digit"])))
    print("Enter at count 3 / korvella digit:   %.2fx (target <= 1.5x)"
          % (median(times["korvella Enter"]) / median(times["korvella digit"])))
    print("start, korvella.html / bare page:    %.2fx (target <= 1.2x)"
          % (median(times["korvella start"]) / median(times["bare start"])))
    print("start, served folder / bare page:    %.2fx"
          % (median(times["served start"]) / median(times["bare start"])))
    size = os.path.getsize(korvella)
    print("korvella.html: %d bytes (%.1f KB; target <= 400 KB)" % (size, size / 1024))
    total = 0
    for root, _, files in os.walk(site):
        for f in sorted(files):
            path = os.path.join(root, f)
            with open(path, "rb") as data:
                packed = len(gzip.compress(data.read(), 9))
            total += packed
            print("  %-30s %8d bytes, %8d gzip -9" % (os.path.relpath(path, site),
                                                     os.path.getsize(path), packed))
    print("served folder, gzip -9: %d bytes (%.1f KB; target <= 150 KB)" % (total, total / 1024))


if __name__ == "__main__":
    main()

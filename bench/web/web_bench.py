"""Korvella in the browser against bare pages, in one headless Chromium, interleaved rounds.

  - keypad digit to the next painted frame: korvella.html against bare-input.html (one text
    input); Enter completing a row at count 3 to the next frame, against the digit; the first
    digit of a row of 1000 numbers, where the row starts to scroll;
  - start: navigation to the first painted frame with the row in the frame, korvella.html (and
    the served folder's index.html from a local host, on a first visit and on a visit its
    service worker answers) against bare-page.html (the same elements written in HTML, the row
    already there);
  - sizes: korvella.html, and the served folder's files compressed (gzip -9).

Frames are painted as soon as there is something to paint (no 60 Hz clock). A key's time runs
from the key event's own time stamp to the end of the first frame painted after it (a task
queued from that frame's animation callback runs once it is painted); each key is sent once the
frame of the one before it is painted. The key pages come from a local host that makes them
cross-origin isolated, for a clock in 5 us steps (100 us from file://).

The digits: in each round both pages are opened afresh, each in a window of its own (headless
windows all keep the focus), each is typed WARM_UP untimed digits, and then the timed digits go
to the two pages in turn, one key each. Both pages are slower for about the first 25 keys after
they load, and this machine's speed drifts from second to second by more than the pages differ:
a page typed in a block of its own takes its warm-up and the moment's speed into its figure.
--blocks types each page's digits in one block as soon as it has loaded, with no warm-up unless
WARM_UP is given: the method of the figures before.

Under each ratio, its range with the rounds drawn again (bench/ratio_range.py): how far this
machine's noise moves it.

usage: web_bench.py [--blocks] KORVELLA_HTML SITE_DIR [ROUNDS] [KEYS] [WARM_UP]
       (defaults 15 rounds, 30 timed keys, 30 keys of warm-up; 0 with --blocks)"""

import gzip
import os
import shutil
import statistics
import sys
import tempfile
import time
from functools import partial

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, os.path.join(HERE, "..", "..", "tests", "web"))
import cdp  # noqa: E402
sys.path.insert(0, os.path.join(HERE, ".."))
from ratio_range import describe  # noqa: E402

# Times every key: from the event's time stamp to the frame after it. Listens in the capture
# phase on the window, so it sees the key before the page's own handlers. __keyFrames(n) waits
# for n keys' frames and hands their times over.
KEY_PROBE = """(() => {
    if (window.__keyFrames) return crossOriginIsolated;
    window.__keyTimes = [];
    let waiter = null;
    const settle = () => {
        if (waiter && window.__keyTimes.length >= waiter.count) {
            const done = waiter.resolve;
            waiter = null;
            done(window.__keyTimes.splice(0));
        }
    };
    window.__keyFrames = count => new Promise(resolve => {
        waiter = {count: count, resolve: resolve};
        settle();
    });
    window.addEventListener('keydown', e => {
        const start = e.timeStamp;
        requestAnimationFrame(() => {
            const channel = new MessageChannel();
            channel.port1.onmessage = () => {
                window.__keyTimes.push(performance.now() - start);
                settle();
            };
            channel.port2.postMessage(0);
        });
    }, true);
    return crossOriginIsolated;
})()"""

ISOLATED = (("Cross-Origin-Opener-Policy", "same-origin"),
            ("Cross-Origin-Embedder-Policy", "require-corp"))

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


def key_frames(tab, count):
    return tab.js("window.__keyFrames(%d)" % count, await_promise=True)


def probe_keys(tab):
    if not tab.js(KEY_PROBE):
        raise RuntimeError("the page is not cross-origin isolated: its clock is coarse")


def time_digit(tab):
    # Each key waits for the frame of the one before it: a frame that a key was still waiting
    # for would count towards the next one.
    tab.keypad("5")
    time_taken = key_frames(tab, 1)[0]
    tab.backspace()
    key_frames(tab, 1)
    return time_taken


def time_keys(tab, keys, kind):
    probe_keys(tab)
    for _ in range(keys):
        if kind == "digit":
            yield time_digit(tab)
            continue
        sentence = tab.text("Label1")
        tab.keypad(sentence)
        key_frames(tab, len(sentence))
        tab.enter(keypad=True)
        time_taken = key_frames(tab, 1)[0]
        cdp.wait_for(lambda: tab.text("Edit1") == "", 5, "a completion")
        yield time_taken


def open_key_page(browser, url, warm_up, window=True):
    """`url` in a new tab, in a window of its own unless `window` is false, typed `warm_up`
    untimed digits."""
    if window:
        target = browser.call("Target.createTarget", {"url": "about:blank", "newWindow": True})
        tab = cdp.Tab(browser, target["targetId"])
    else:
        tab = browser.new_tab()
    tab.navigate(url)
    probe_keys(tab)
    for _ in range(warm_up):
        time_digit(tab)
    return tab


def time_digits_in_turn(tabs, keys):
    """`keys` timed digits on each of `tabs` ({who: tab}), one key each in turn, the order
    reversed every other turn: {who: times}."""
    for who, tab in tabs.items():
        # As a page the user is typing into: the window and the entry box have the focus.
        if not tab.js("document.hasFocus() && document.activeElement.id === 'Edit1'"):
            raise RuntimeError("%s: the entry box does not have the focus" % who)
    order = list(tabs)
    times = {who: [] for who in order}
    for n in range(keys):
        for who in (order if n % 2 == 0 else order[::-1]):
            times[who].append(time_digit(tabs[who]))
    return times


def time_long_rows(tab, count, rows):
    """The first digit of a fresh row `count` numbers long, to the next frame: where a long row
    starts to scroll, the page measures where its characters are."""
    probe_keys(tab)
    frames = partial(key_frames, tab)
    # The count box's text, then back in the entry box with other text in it: a fresh row.
    tab.type_text("1")
    tab.click("TabSheet2-tab")
    tab.click("SpinEdit2")
    tab.select_all()
    tab.backspace()
    tab.type_text(str(count))
    tab.click("TabSheet1-tab")
    tab.click("Edit1")
    frames(len(str(count)) + 3)
    for _ in range(rows):
        # Out of the entry box and back while it holds other text: a fresh row.
        tab.tab()
        tab.tab(shift=True)
        tab.select_all()
        tab.backspace()
        frames(4)
        # A person's pace: a key within a frame of the last change would wait for the
        # browser's next frame tick.
        time.sleep(0.1)
        tab.keypad(tab.text("Label1")[0])
        yield frames(1)[0]
        tab.backspace()
        frames(1)


def time_start(tab, url):
    tab.call("Page.addScriptToEvaluateOnNewDocument", {"source": START_PROBE})
    tab.navigate(url, ready=False)
    value = cdp.wait_for(lambda: tab.js("window.__startTime"), 30, "the row drawn")
    tab.wait_ready()
    return value


def korvella_rest(tab, keys, times, this_round):
    """After the digits, on Korvella's page: Enter completing rows, and long rows."""
    enters = list(time_keys(tab, max(3, keys // 3), "enter"))
    times["korvella Enter"].append(enters)
    this_round["Enter"] = median(enters)
    times["korvella 1st digit, 1000 row"].append(list(time_long_rows(tab, 1000, 2)))


def flat(rounds):
    """The values of all rounds, each round's a list or one number."""
    values = []
    for r in rounds:
        values.extend(r if isinstance(r, list) else [r])
    return values


def report(name, rounds, unit="ms"):
    values = flat(rounds)
    low, high = quartiles(values)
    tail = statistics.quantiles(values, n=10)[-1]
    print("%-30s median %7.3f %s   IQR %.3f-%.3f   p90 %.3f   max %.3f   n=%d"
          % (name, median(values), unit, low, high, tail, max(values), len(values)))


def main():
    args = sys.argv[1:]
    blocks = "--blocks" in args
    if blocks:
        args.remove("--blocks")
    korvella, site = args[0], args[1]
    rounds = int(args[2]) if len(args) > 2 else 15
    keys = int(args[3]) if len(args) > 3 else 30
    warm_up = int(args[4]) if len(args) > 4 else (0 if blocks else 30)
    pages = {"korvella": cdp.file_url(korvella),
             "bare page": cdp.file_url(os.path.join(HERE, "bare-page.html"))}
    # Frames as soon as there is something to paint, not on the next tick of a 60 Hz clock:
    # else every figure rounds to where in 16.7 ms its key happened to land.
    # No accessibility tree either: none is built until a screen reader asks.
    browser = cdp.Browser(args=["--disable-frame-rate-limit", "--disable-gpu-vsync"],
                          accessibility=False)
    # Each figure's values round by round (a list a round, or one number a round).
    times = {"korvella digit": [], "bare digit": [], "korvella Enter": [],
             "korvella 1st digit, 1000 row": [],
             "korvella start": [], "served start": [], "served, worker start": [],
             "bare start": []}
    # Each round's own ratios of medians: how steady the figures are from round to round.
    round_ratios = {"digit": [], "Enter": []}
    # The served folder from a local host; its service worker is shut out of the first visit's
    # tabs (a fresh tab of one profile would else start from the worker's cache some rounds and
    # not others), and answers the other served tabs, from one visit before the rounds on.
    server = cdp.Static(site)
    pages["served"] = pages["served, worker"] = server.url + "index.html"
    # The keys on pages from a local host that isolates them: there a page's clock and its
    # events' time stamps count in 5 us steps, where one from file:// counts in 100 us steps,
    # as coarse as the differences measured. Both pages alike, from one folder.
    keys_dir = tempfile.mkdtemp(prefix="korvella-bench-")
    shutil.copy(korvella, os.path.join(keys_dir, "korvella.html"))
    shutil.copy(os.path.join(HERE, "bare-input.html"), keys_dir)
    keys_server = cdp.Static(keys_dir, headers=ISOLATED)
    key_pages = {"korvella": keys_server.url + "korvella.html",
                 "bare input": keys_server.url + "bare-input.html"}
    try:
        tab = browser.new_tab()
        tab.navigate(pages["served"])
        tab.js("navigator.serviceWorker.ready.then(() => true)", await_promise=True)
        tab.call("Page.close")
        for n in range(rounds):
            # Alternate which page goes first, so neither always has the warmer browser.
            order = [("korvella", "korvella"), ("bare", "bare input")]
            starts = [("korvella", "korvella"), ("served", "served"),
                      ("served, worker", "served, worker"), ("bare", "bare page")]
            if n % 2:
                order.reverse()
                starts.reverse()
            this_round = {}
            if blocks:
                for who, page in order:
                    tab = open_key_page(browser, key_pages[page], warm_up, window=False)
                    digits = list(time_keys(tab, keys, "digit"))
                    times[who + " digit"].append(digits)
                    this_round[who] = median(digits)
                    if who == "korvella":
                        korvella_rest(tab, keys, times, this_round)
                    tab.call("Page.close")
            else:
                tabs = {who: open_key_page(browser, key_pages[page], warm_up)
                        for who, page in order}
                for who, digits in time_digits_in_turn(tabs, keys).items():
                    times[who + " digit"].append(digits)
                    this_round[who] = median(digits)
                korvella_rest(tabs["korvella"], keys, times, this_round)
                for tab in tabs.values():
                    tab.call("Page.close")
            round_ratios["digit"].append(this_round["korvella"] / this_round["bare"])
            round_ratios["Enter"].append(this_round["Enter"] / this_round["korvella"])
            for who, page in starts:
                tab = browser.new_tab()
                tab.call("Network.enable")
                worker = who == "served, worker"
                tab.call("Network.setBypassServiceWorker", {"bypass": not worker})
                times[who + " start"].append(time_start(tab, pages[page]))
                if tab.js("!!navigator.serviceWorker.controller") != worker:
                    raise RuntimeError("%s: the service worker %s the page" % (
                        who, "did not answer" if worker else "answered"))
                tab.call("Page.close")
    finally:
        browser.close()
        server.close()
        keys_server.close()
        shutil.rmtree(keys_dir, ignore_errors=True)

    print("Chromium headless, %d interleaved rounds; digits %s, %d timed and %d of warm-up a page"
          % (rounds, "in a block a page" if blocks else "in turn", keys, warm_up))
    for name, values in times.items():
        report(name, values)
    def ratio(first, second):
        return median(flat(times[first])) / median(flat(times[second]))

    print("digit, korvella / bare input:        %.2fx (target <= 1.1x)"
          % ratio("korvella digit", "bare digit"))
    print("  %s" % describe(times["korvella digit"], times["bare digit"]))
    print("Enter at count 3 / korvella digit:   %.2fx (target <= 1.5x)"
          % ratio("korvella Enter", "korvella digit"))
    print("  %s" % describe(times["korvella Enter"], times["korvella digit"]))
    for name, values in round_ratios.items():
        low, high = quartiles(values)
        print("  %-5s ratio by round: median %.2fx   IQR %.2f-%.2fx   range %.2f-%.2fx"
              % (name, median(values), low, high, min(values), max(values)))
    print("start, korvella.html / bare page:    %.2fx (target <= 1.2x)"
          % ratio("korvella start", "bare start"))
    print("  %s" % describe(times["korvella start"], times["bare start"]))
    print("start, served folder / bare page:    %.2fx" % ratio("served start", "bare start"))
    print("  the same, its worker answering:    %.2fx"
          % ratio("served, worker start", "bare start"))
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

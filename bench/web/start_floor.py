"""What it costs a page to carry korvella.html's program at all, before the program does any
work: the bare page (bench/web/bare-page.html, the window's elements written in HTML) against
the same page with korvella.html's own scripts added, in one headless Chromium, interleaved
rounds, medians of the start as web_bench.py times it (navigation to the first painted frame
with the row in it):

  bare page                  the floor web_bench.py compares with
  + WebAssembly              korvella.html's head script: its WebAssembly read and compiled
  + program, no main         and the program's script read, compiled and run, the instance
                             made, but main never called (the instance is kept, not handed to
                             the runtime): the bare page's own HTML still makes every element
  korvella.html              the program itself, which makes them

The first two added rows are what any start of this program pays before main's first line;
the last is the whole.

usage: start_floor.py KORVELLA_HTML [ROUNDS]   (default 20)"""

import os
import re
import statistics
import sys
import tempfile

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, os.path.join(HERE, "..", "..", "tests", "web"))
sys.path.insert(0, HERE)
import cdp  # noqa: E402
from web_bench import time_start  # noqa: E402

# The head script's hand-over of the instance to the runtime: without it, main never runs.
HAND_OVER = "receive(new WebAssembly.Instance(module, imports));"
KEEP = "window.__instance = new WebAssembly.Instance(module, imports);"


def data_blocks(html):
    """The data blocks (scripts of a type the page does not run) in `html`, as they stand."""
    return "".join(re.findall(r'<script type="[^"]*"[^>]*>.*?</script>', html, re.S))


def scripts(page):
    """korvella.html's head and body as the floor pages carry them: the head script (with
    the data blocks it reads) and the program's script (with the data blocks after it)."""
    with open(page, encoding="utf-8") as f:
        text = f.read()
    head, body = text.split("</head>", 1)
    found = [re.findall(r"<script>(.*?)</script>", part, re.S) for part in (head, body)]
    if len(found[0]) != 1 or not found[1]:
        raise SystemExit("%s: expected one script in the head and the program's in the body"
                         % page)
    early, program = found[0][0], found[1][0]
    if early.count(HAND_OVER) != 1:
        raise SystemExit("%s: the head script no longer hands the instance over as %r"
                         % (page, HAND_OVER))
    return ("%s<script>%s</script>" % (data_blocks(head), early.replace(HAND_OVER, KEEP)),
            "<script>%s</script>%s" % (program, data_blocks(body)))


def pages(korvella, folder):
    early, program = scripts(korvella)
    with open(os.path.join(HERE, "bare-page.html"), encoding="utf-8") as f:
        bare = f.read()
    last = bare.rindex("<script>")
    made = {"bare page": os.path.join(HERE, "bare-page.html")}
    with_wasm = bare.replace("</head>", early + "</head>", 1)
    with_program = with_wasm[:with_wasm.rindex("<script>")] + program + bare[last:]
    for name, text in (("+ WebAssembly", with_wasm), ("+ program, no main", with_program)):
        path = os.path.join(folder, name.strip("+ ").replace(",", "").replace(" ", "-") + ".html")
        with open(path, "w", encoding="utf-8") as f:
            f.write(text)
        made[name] = path
    made["korvella.html"] = korvella
    return made


def main():
    korvella = os.path.abspath(sys.argv[1])
    rounds = int(sys.argv[2]) if len(sys.argv) > 2 else 20
    folder = tempfile.mkdtemp(prefix="korvella-floor-")
    made = pages(korvella, folder)
    browser = cdp.Browser(args=["--disable-frame-rate-limit", "--disable-gpu-vsync"],
                          accessibility=False)
    starts = {name: [] for name in made}
    try:
        for n in range(rounds):
            order = list(made) if n % 2 == 0 else list(made)[::-1]
            for name in order:
                tab = browser.new_tab()
                starts[name].append(time_start(tab, cdp.file_url(made[name])))
                if name == "+ program, no main" and not tab.js("!!window.__instance"):
                    raise SystemExit("the program's instance was not made in %s" % made[name])
                tab.call("Page.close")
    finally:
        browser.close()
    floor = statistics.median(starts["bare page"])
    print("Chromium headless, %d interleaved rounds, start in ms from navigation (medians)"
          % rounds)
    for name, values in starts.items():
        value = statistics.median(values)
        print("%-22s %7.2f   %.3fx the bare page" % (name, value, value / floor))


if __name__ == "__main__":
    main()

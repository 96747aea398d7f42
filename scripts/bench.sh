#!/usr/bin/env bash
# Prints Korvella's benchmark figures: the drill's hot paths, then start-up, memory and the
# completion time of the real window under Xvfb, then the browser build's figures.
#   scripts/bench.sh [RUNS]   RUNS: interleaved start-ups of each window (default 30)
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/deps.sh test
cmake --preset bench >/dev/null
cmake --build --preset bench -j "$(nproc 2>/dev/null || echo 2)"
# The time text reads the locale from the environment: one process per locale. The second run
# repeats only the rows that read it.
LC_ALL=C.UTF-8 ./build/bench/bench/bench_drill
LC_ALL=en_US.UTF-8 ./build/bench/bench/bench_drill --benchmark_filter='CurrentTimeText|RealClock'
/usr/bin/python3 bench/window_bench.py build/bench/korvella build/bench/bench/bench_bare_window \
    build/bench/bench/bench_completion "${1:-30}"
# The same start counted in instructions, which the machine's load does not move.
/usr/bin/python3 bench/startup_instructions.py build/bench/korvella \
    build/bench/bench/bench_bare_window
# Keypad digit to screen in the real window, against the bare window's entry box.
KORVELLA_BENCH_NAMES=korvella,bare /usr/bin/python3 bench/keystroke_bench.py build/bench/korvella \
    build/bench/bench/bench_bare_window 6 40
# A 1 MB text in the entry box beside a bare QLineEdit without its length limit.
QT_QPA_PLATFORM=offscreen LC_ALL=C.UTF-8 ./build/bench/bench/bench_long_entry
# The browser build beside bare pages in one headless Chromium: a keypad digit and a completing
# Enter to the next painted frame, start to the drawn row, and the pages' sizes.
cmake --preset web >/dev/null
cmake --build --preset web -j "$(nproc 2>/dev/null || echo 2)"
/usr/bin/python3 bench/web/web_bench.py build/web/korvella.html build/web/site

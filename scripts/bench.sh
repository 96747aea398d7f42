#!/usr/bin/env bash
# Prints Korvella's benchmark figures: the drill's hot paths, then start-up, memory and the
# completion time of the real window under Xvfb.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/deps.sh test
cmake --preset bench >/dev/null
cmake --build --preset bench -j "$(nproc 2>/dev/null || echo 2)"
./build/bench/bench/bench_drill
/usr/bin/python3 bench/window_bench.py build/bench/korvella build/bench/bench/bench_bare_window \
    build/bench/bench/bench_completion "${1:-15}"

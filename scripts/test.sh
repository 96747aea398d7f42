#!/usr/bin/env bash
# Runs every test: unit, window and end-to-end tests, a bounded fuzzing run, and the whole
# suite once more under AddressSanitizer and UndefinedBehaviorSanitizer.
set -euo pipefail
cd "$(dirname "$0")/.."

jobs=$(nproc 2>/dev/null || echo 2)
fuzz_seconds=${KORVELLA_FUZZ_SECONDS:-60}

step() { printf '\n== korvella: %s ==\n' "$*"; }

step "installing what is missing"
bash scripts/deps.sh test

step "formatting (.clang-format)"
find src tests bench fuzz \( -name '*.cpp' -o -name '*.h' \) -print0 | xargs -0 clang-format --dry-run --Werror

step "tests (debug, warnings as errors)"
cmake --preset dev
cmake --build --preset dev -j "$jobs"
ctest --preset dev -j "$jobs"

step "fuzzing the count box's conversion for ${fuzz_seconds}s"
cmake --preset fuzz
cmake --build --preset fuzz -j "$jobs"
corpus=$(mktemp -d)
trap 'rm -rf "$corpus"' EXIT
cp fuzz/corpus/* "$corpus"/
./build/fuzz/fuzz/fuzz_strtoint -max_total_time="$fuzz_seconds" -max_len=4096 \
    -print_final_stats=1 "$corpus" 2>&1 | tail -n 12

step "tests again under AddressSanitizer and UndefinedBehaviorSanitizer"
cmake --preset asan
cmake --build --preset asan -j "$jobs"
ctest --preset asan -j "$jobs"

step "all tests passed"

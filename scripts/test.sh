#!/usr/bin/env bash
# Runs every test: unit, window and end-to-end tests, the browser build's tests in headless
# Chromium, the Windows build's tests under wine, a bounded fuzzing run, and the whole suite
# once more under AddressSanitizer and UndefinedBehaviorSanitizer, then the install recipes on
# throw-away fresh Debian 12 root filesystems.
set -euo pipefail
cd "$(dirname "$0")/.."

jobs=$(nproc 2>/dev/null || echo 2)
fuzz_seconds=${KORVELLA_FUZZ_SECONDS:-60}

step() { printf '\n== korvella: %s ==\n' "$*"; }

step "installing what is missing"
bash scripts/deps.sh test

step "formatting (.clang-format)"
find src tests bench fuzz \( -name '*.cpp' -o -name '*.h' \) -print0 | xargs -0 clang-format --dry-run --Werror

step "lint: clang-tidy-14 (.clang-tidy) and cppcheck on the sources, tests, benchmarks and fuzz target; any finding fails"
lint_start=$SECONDS
cmake --preset lint
cmake --build --preset lint -j "$jobs"
echo "lint took $((SECONDS - lint_start)) s"

step "lint of the Windows build: the same checks for the MinGW target and its headers; any finding fails"
lint_start=$SECONDS
cmake --preset windows-lint
cmake --build --preset windows-lint -j "$jobs"
echo "the Windows lint took $((SECONDS - lint_start)) s"

step "tests (debug, warnings as errors)"
cmake --preset dev
cmake --build --preset dev -j "$jobs"
ctest --preset dev -j "$jobs"

step "the browser build (Emscripten): its tests in headless Chromium"
cmake --preset web -DKORVELLA_TESTS=ON
cmake --build --preset web -j "$jobs"
ctest --test-dir build/web -j "$jobs" --output-on-failure

step "the Windows build: unit and end-to-end tests under wine, the ZIP and the installer"
bash scripts/windows-test.sh

step "fuzzing the count box's conversion for ${fuzz_seconds}s"
cmake --preset fuzz
cmake --build --preset fuzz -j "$jobs"
# The grown corpus and any crash input go to a scratch folder, never into the checkout; the
# whole report stays in the log, and a crash input is dumped there before the folder goes.
fuzz_work=$(mktemp -d)
trap 'rm -rf "$fuzz_work"' EXIT
mkdir "$fuzz_work/corpus" "$fuzz_work/artifacts"
cp fuzz/corpus/* "$fuzz_work/corpus"/
if ! ./build/fuzz/fuzz/fuzz_strtoint -max_total_time="$fuzz_seconds" -max_len=4096 \
    -print_final_stats=1 -artifact_prefix="$fuzz_work/artifacts/" "$fuzz_work/corpus" 2>&1; then
    for artifact in "$fuzz_work"/artifacts/*; do
        [ -f "$artifact" ] || continue
        echo "crash input $(basename "$artifact"):"
        od -A d -c "$artifact" | head -n 64
    done
    exit 1
fi

step "tests again under AddressSanitizer and UndefinedBehaviorSanitizer"
cmake --preset asan
cmake --build --preset asan -j "$jobs"
ctest --preset asan -j "$jobs"

step "the install recipes on a fresh Debian 12 machine"
# Building root filesystems and chrooting into them takes root.
if [ "$(id -u)" -eq 0 ]; then
    bash scripts/fresh-machine-test.sh
elif command -v sudo >/dev/null 2>&1 && sudo -n true 2>/dev/null; then
    sudo bash scripts/fresh-machine-test.sh
else
    echo "korvella: NOT RUN: the fresh-machine check needs root or passwordless sudo;" >&2
    echo "korvella: run it as root: sudo bash scripts/fresh-machine-test.sh" >&2
fi

step "all tests passed"

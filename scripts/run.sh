#!/usr/bin/env bash
# Builds Korvella (installing what is missing) and starts it.
set -euo pipefail
cd "$(dirname "$0")/.."

bash scripts/deps.sh build
cmake --preset release >/dev/null
cmake --build --preset release -j "$(nproc 2>/dev/null || echo 2)"

if [ -z "${DISPLAY:-}" ] && [ -z "${WAYLAND_DISPLAY:-}" ]; then
    echo "korvella: built build/release/korvella, but there is no display to show it on." >&2
    echo "korvella: run this from a desktop session (neither DISPLAY nor WAYLAND_DISPLAY is set)." >&2
    exit 1
fi
exec ./build/release/korvella

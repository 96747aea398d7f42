#!/usr/bin/env bash
# Builds Korvella for Windows on Debian: installs what it needs (MinGW-w64, NSIS), then
# cross-compiles korvella.exe and packs the portable ZIP and the installer, all in
# build/windows.
set -euo pipefail
cd "$(dirname "$0")/.."

bash scripts/deps.sh windows
cmake --preset windows
cmake --build --preset windows -j "$(nproc 2>/dev/null || echo 2)"
(cd build/windows && cpack -G ZIP && cpack -G NSIS)
ls -l build/windows/korvella.exe build/windows/korvella-*-windows-x64.zip \
    build/windows/korvella-*-windows-x64.exe

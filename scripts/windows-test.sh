#!/usr/bin/env bash
# The Windows part of the test command: cross-compiles the Windows build with its tests, runs
# them (the unit tests under wine, the end-to-end tests of the .exe under wine on Xvfb, the
# installer in a throw-away prefix), packs the portable ZIP and the installer, checks that the
# .exe needs only the system's own DLLs, and says how long all of that took.
#   scripts/windows-test.sh [BUILD_DIR]    (default build/windows-tests)
set -euo pipefail
cd "$(dirname "$0")/.."

start=$SECONDS
build=${1:-build/windows-tests}
jobs=$(nproc 2>/dev/null || echo 2)

# Every temporary folder of the tests (X servers' and wine prefixes') goes here, so that what
# a run leaves behind can be seen, and is not mistaken for another program's.
scratch=$(mktemp -d "${TMPDIR:-/tmp}/korvella-windows-test.XXXXXX")
trap 'rm -rf "$scratch"' EXIT

cmake --preset windows -B "$build" -DKORVELLA_TESTS=ON
cmake --build "$build" -j "$jobs"
TMPDIR=$scratch ctest --test-dir "$build" -j "$jobs" --output-on-failure

# Wine keeps its servers' socket folders in TMPDIR (wine-XXXXXX/server-*); a server that has
# ended leaves its folder empty, one still running leaves its socket there.
running=$(find "$scratch" -path "$scratch/wine-*/server-*/socket" 2>/dev/null)
if [ -n "$running" ]; then
    echo "korvella: the Windows tests left a wineserver running: $running" >&2
    exit 1
fi
leftovers=$(ls -A "$scratch" | grep -v '^wine-......$' || true)
if [ -n "$leftovers" ]; then
    echo "korvella: the Windows tests left behind: $leftovers" >&2
    exit 1
fi

(cd "$build" && cpack -G ZIP && cpack -G NSIS)

# The .exe runs on a bare Windows: it may import from the system's own DLLs only.
system_dlls="kernel32 user32 gdi32 comctl32 shell32 msvcrt advapi32 ole32 oleaut32 uxtheme imm32 \
comdlg32 shlwapi oleacc uiautomationcore dwmapi version winmm shcore"
imports=$(x86_64-w64-mingw32-objdump -p "$build/korvella.exe" | sed -n 's/^\s*DLL Name: //p')
[ -n "$imports" ] || { echo "korvella: objdump found no imports in korvella.exe" >&2; exit 1; }
status=0
for dll in $imports; do
    name=$(printf '%s' "${dll%.[dD][lL][lL]}" | tr 'A-Z' 'a-z')
    case " $system_dlls " in
        *" $name "*) ;;
        *) echo "korvella: korvella.exe imports $dll, which Windows does not ship" >&2; status=1 ;;
    esac
done
[ "$status" -eq 0 ] || exit 1
echo "korvella.exe imports only system DLLs:" $imports
ls -l "$build"/korvella-*-windows-x64.zip "$build"/korvella-*-windows-x64.exe

echo "the Windows part took $((SECONDS - start)) s"

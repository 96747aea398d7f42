# The program's identity as the build declares it (cmake/Identity.cmake, which CMakeLists.txt
# includes), written out by CMake for the scripts and tests: source it, then use KORVELLA_NAME,
# KORVELLA_VERSION, KORVELLA_EXE_NAME and KORVELLA_APP_ID.
korvella_declaration=$(dirname "${BASH_SOURCE[0]}")/../cmake/Identity.cmake
if ! command -v cmake >/dev/null 2>&1; then
    echo "korvella: cmake is missing (it reads the program's identity); bash scripts/deps.sh build installs it" >&2
    exit 1
fi
if ! korvella_assignments=$(cmake -P "$korvella_declaration") || [ -z "$korvella_assignments" ]; then
    echo "korvella: cannot read the program's name, version, executable and app id from $korvella_declaration" >&2
    exit 1
fi
eval "$korvella_assignments"
unset korvella_declaration korvella_assignments

# The program's identity as the build declares it (CMakeLists.txt), for the scripts and tests:
# source it, then use KORVELLA_NAME, KORVELLA_VERSION, KORVELLA_EXE_NAME and KORVELLA_APP_ID.
korvella_lists=$(dirname "${BASH_SOURCE[0]}")/../CMakeLists.txt
korvella_read() { sed -n "$1" "$korvella_lists" | head -n 1; }
KORVELLA_VERSION=$(korvella_read 's/^project(Korvella VERSION \([0-9.]*\).*/\1/p')
KORVELLA_NAME=$(korvella_read 's/^set(KORVELLA_NAME \([^)]*\))/\1/p')
KORVELLA_EXE_NAME=$(korvella_read 's/^set(KORVELLA_EXE_NAME \([^)]*\))/\1/p')
KORVELLA_APP_ID=$(korvella_read 's/^set(KORVELLA_APP_ID \([^)]*\))/\1/p')
if [ -z "$KORVELLA_VERSION" ] || [ -z "$KORVELLA_NAME" ] || [ -z "$KORVELLA_EXE_NAME" ] || [ -z "$KORVELLA_APP_ID" ]; then
    echo "korvella: cannot read the program's name, version, executable and app id from $korvella_lists" >&2
    exit 1
fi
unset korvella_lists

#!/usr/bin/env bash
# Builds Korvella for the browser (installing what is missing) and serves it on this machine.
#   bash scripts/web.sh [PORT]    PORT defaults to 8000
# Builds build/web/korvella.html (one page that runs from disk) and build/web/site/ (the folder
# for a static web host), then serves the folder on 127.0.0.1 only, until Ctrl+C.
set -euo pipefail
cd "$(dirname "$0")/.."

port=${1:-8000}
case $port in
    '' | *[!0-9]*) echo "korvella: the port must be a number (got '$port')." >&2; exit 2 ;;
esac

bash scripts/deps.sh web
# Debian's Emscripten finds its JavaScript parser among the system's node modules.
export NODE_PATH=/usr/share/nodejs${NODE_PATH:+:$NODE_PATH}
cmake --preset web >/dev/null
cmake --build --preset web -j "$(nproc 2>/dev/null || echo 2)"

echo "korvella: built $(pwd)/build/web/korvella.html (open it from disk, no server needed)"
echo "korvella: serving $(pwd)/build/web/site at http://127.0.0.1:$port/ (Ctrl+C stops)"
exec python3 -m http.server --bind 127.0.0.1 --directory build/web/site "$port"

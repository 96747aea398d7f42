#!/usr/bin/env bash
# Makes or removes a throw-away wine prefix for the tests.
#   wine-prefix.sh make DIR     a new prefix in DIR (an old one there is removed first), its
#                               user locale en-US, its wineserver left running for the tests
#   wine-prefix.sh remove DIR   stops the prefix's wineserver and removes DIR
set -euo pipefail
[ $# -eq 2 ] || { echo "usage: $0 make|remove DIR" >&2; exit 2; }
action=$1
export WINEPREFIX=$2
export WINEDEBUG=-all
# Without these a new prefix offers to download Mono and Gecko, and writes menu entries and file
# associations into the host's home.
export WINEDLLOVERRIDES="mscoree,mshtml=;winemenubuilder.exe=d"
unset DISPLAY WAYLAND_DISPLAY
# Wine takes the user locale from LANG when it makes the prefix, and again at the first start
# after LANG changes: every start in this prefix gets the same one.
export LANG=en_US.UTF-8
unset LC_ALL LC_TIME LC_CTYPE LC_MESSAGES

case $action in
    make)
        [ -d "$WINEPREFIX" ] && { wineserver -k 2>/dev/null || true; rm -rf "$WINEPREFIX"; }
        mkdir -p "$WINEPREFIX"
        # To a file, not to the test's output: the services wineboot leaves running would
        # hold that open, and the test with it, for seconds after it has finished.
        if ! wineboot -i >"$WINEPREFIX/wineboot.log" 2>&1; then
            cat "$WINEPREFIX/wineboot.log" >&2
            exit 1
        fi
        # A prefix whose user locale did not take would fail the locale tests in puzzling ways.
        locale=$(wine reg query 'HKCU\Control Panel\International' /v LocaleName 2>&1)
        case $locale in *en-US*) ;; *) echo "the new prefix's locale is not en-US: $locale" >&2; exit 1 ;; esac
        ;;
    remove)
        if [ -d "$WINEPREFIX" ]; then
            wineserver -k 2>/dev/null || true
            wineserver -w 2>/dev/null || true
            rm -rf "$WINEPREFIX"
        fi
        ;;
    *) echo "usage: $0 make|remove DIR" >&2; exit 2 ;;
esac

#!/usr/bin/env bash
# Installs the Debian packages Korvella needs that this machine lacks.
#   scripts/deps.sh build   what building and running the program needs
#   scripts/deps.sh test    that, plus what the test suite needs (and the locales it tests under)
#   scripts/deps.sh windows what cross-compiling and packing the Windows .exe needs
#   scripts/deps.sh web     what building the browser build (Emscripten) and serving it needs
set -euo pipefail

# python3 (with python3-pil, which reads the PNGs) turns the artwork into compiled-in pixels at
# build time.
build_packages=(cmake make g++ pkg-config qt6-base-dev qt6-base-dev-tools qt6-qpa-plugins libgl-dev
                fonts-liberation qt6-wayland libwayland-dev python3 python3-pil
                dpkg-dev file)
test_packages=(googletest libgtest-dev libgmock-dev libbenchmark-dev clang-14 libclang-rt-14-dev
               locales xvfb xauth xdotool x11-utils x11-xserver-utils dbus dbus-x11 at-spi2-core
               python3 python3-pyatspi python3-xlib imagemagick weston desktop-file-utils appstream lintian
               clang-format clang-tidy-14 cppcheck orca speech-dispatcher)
# setxkbmap for the keyboard-layout tests; the GTK platform theme GNOME uses, for the screen
# reader's tests under it.
test_packages+=(x11-xkb-utils qt6-gtk-platformtheme)
# A window manager that frames the window, for the outer-size test.
test_packages+=(openbox)
# Dark and light GTK themes and qt6ct for the colour and style tests; fonts for the Arabic and
# Japanese time stamps.
test_packages+=(gnome-themes-extra qt6ct fonts-kacst fonts-ipafont-gothic)
# The keypad under an input method (ibus with the layout's xkb engine, GNOME's path), and X
# clients under weston for the window where the compositor draws no title bar.
# gdbus (libglib2.0-bin) asks ibus which input context it has focused.
test_packages+=(ibus libglib2.0-bin xwayland)
# A clock set to just before a change to summer time, for the status line's test across it;
# the zones' rules, for it and the time samples' tests.
test_packages+=(faketime tzdata)
# The browser build's tests and benchmarks: headless Chromium driven through its DevTools
# websocket, its screenshots read with PIL.
test_packages+=(chromium python3-websocket python3-pil)
# callgrind, which counts the instructions of a start beside the bare window's (scripts/bench.sh).
test_packages+=(valgrind)
# The Windows build, cross-compiled here, and its tests under wine on a virtual display.
windows_build_packages=(cmake make python3 python3-pil g++-mingw-w64-x86-64-posix nsis)
windows_packages=("${windows_build_packages[@]}" wine wine64 xvfb openbox x11-utils
                  x11-xserver-utils x11-xkb-utils xdotool imagemagick)
# A clock that stands at the widest time of day for the status line's locale test.
windows_packages+=(faketime)
# The browser build: Emscripten (with its node and acorn), terser to minify the page's script,
# and python3 to make the pages and serve the folder.
web_packages=(cmake make python3 emscripten nodejs node-acorn terser)
# ta_IN: the Windows status line's test starts wine in it (a long time text).
test_locales=(en_US.UTF-8 ru_RU.UTF-8 el_GR.ISO-8859-7 ko_KR.EUC-KR ko_KR.UTF-8 ru_RU.KOI8-R
              ar_EG.UTF-8 ja_JP.UTF-8 lzh_TW.UTF-8 ta_IN.UTF-8)

case "${1:-build}" in
    build) wanted=("${build_packages[@]}") ;;
    test) wanted=("${build_packages[@]}" "${test_packages[@]}" "${windows_packages[@]}"
                  "${web_packages[@]}") ;;
    windows) wanted=("${windows_build_packages[@]}") ;;
    web) wanted=("${web_packages[@]}") ;;
    *) echo "usage: $0 [build|test|windows|web]" >&2; exit 2 ;;
esac

# Runs a command as root: directly when root, else through sudo. sudo resets the environment, so
# the non-interactive apt frontend is handed over explicitly.
as_root() {
    if [ "$(id -u)" -eq 0 ]; then
        DEBIAN_FRONTEND=noninteractive "$@"
    else
        sudo env DEBIAN_FRONTEND=noninteractive "$@"
    fi
}

# Before the first as_root: make sure root can be had, and say why not when it cannot.
# $1 says what needs root.
check_root() {
    [ "$(id -u)" -eq 0 ] && return 0
    if ! command -v sudo >/dev/null 2>&1; then
        echo "korvella: $1 needs root, and sudo is not installed." >&2
        echo "korvella: run this script as root, or install sudo." >&2
        exit 1
    fi
    sudo -n true 2>/dev/null && return 0
    # sudo reads the password from the controlling terminal, not from stdin.
    if ! { : </dev/tty; } 2>/dev/null; then
        echo "korvella: $1 needs root; sudo needs a password, and there is no terminal to type it in." >&2
        echo "korvella: run this script from a terminal, or as root." >&2
        exit 1
    fi
    if ! sudo -v; then
        echo "korvella: $1 needs root, and sudo did not give it (wrong password, or this user may not use sudo)." >&2
        exit 1
    fi
}

if ! command -v dpkg-query >/dev/null 2>&1 || ! command -v apt-get >/dev/null 2>&1; then
    echo "korvella: this script installs Debian packages, and apt-get/dpkg-query are missing." >&2
    echo "korvella: install these by hand: ${wanted[*]}" >&2
    exit 1
fi

missing=()
for package in "${wanted[@]}"; do
    status=$(dpkg-query -W -f='${Status}' "$package" 2>/dev/null || true)
    [ "$status" = "install ok installed" ] || missing+=("$package")
done

if [ ${#missing[@]} -gt 0 ]; then
    echo "korvella: installing ${missing[*]}"
    check_root "installing ${missing[*]}"
    if ! as_root apt-get update -q || ! as_root apt-get install -y -q --no-install-recommends "${missing[@]}"; then
        echo "korvella: could not install: ${missing[*]}" >&2
        echo "korvella: check the network and the apt sources, then run this again." >&2
        exit 1
    fi
fi

# glibc lists a locale under its normalised name: the codeset in lower case with everything but
# letters and digits dropped (ru_RU.UTF-8 is ru_RU.utf8, el_GR.ISO-8859-7 is el_GR.iso88597).
normalised_locale() {
    local codeset=${1#*.}
    codeset=$(printf '%s' "$codeset" | tr 'A-Z' 'a-z' | tr -cd 'a-z0-9')
    case $codeset in *[!0-9]*) ;; *) codeset=iso$codeset ;; esac
    printf '%s.%s' "${1%%.*}" "$codeset"
}

# Whether locale -a lists $1; the list is read once, as grep -q in a pipe under pipefail can
# fail when locale -a is cut off by SIGPIPE.
has_locale() {
    local name
    name=$(normalised_locale "$1")
    case $'\n'"$available_locales"$'\n' in
        *$'\n'"$name"$'\n'*) return 0 ;;
        *) return 1 ;;
    esac
}

if [ "${1:-build}" = test ]; then
    available_locales=$(locale -a 2>/dev/null || true)
    for loc in "${test_locales[@]}"; do
        has_locale "$loc" && continue
        echo "korvella: generating the $loc locale"
        check_root "generating the $loc locale"
        # Each entry is language_TERRITORY.CHARMAP.
        status=0
        as_root localedef -i "${loc%%.*}" -f "${loc#*.}" "$loc" || status=$?
        # Status 1 is warnings only (a charmap that is not ASCII-compatible, say): the locale is
        # written all the same.
        if [ "$status" -ne 0 ]; then
            available_locales=$(locale -a 2>/dev/null || true)
            if [ "$status" -ne 1 ] || ! has_locale "$loc"; then
                echo "korvella: could not generate the $loc locale (localedef -i ${loc%%.*} -f ${loc#*.} $loc failed with status $status)." >&2
                echo "korvella: check that the locales package is installed and knows ${loc%%.*} and ${loc#*.}." >&2
                exit 1
            fi
        fi
    done
fi

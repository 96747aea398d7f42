#!/usr/bin/env bash
# Installs the Debian packages Korvella needs that this machine lacks.
#   scripts/deps.sh build   what building and running the program needs
#   scripts/deps.sh test    that, plus what the test suite needs (and the locales it tests under)
set -euo pipefail

build_packages=(cmake make g++ pkg-config qt6-base-dev qt6-base-dev-tools qt6-qpa-plugins libgl-dev
                fonts-liberation qt6-wayland)
test_packages=(googletest libgtest-dev libgmock-dev libbenchmark-dev clang-14 libclang-rt-14-dev
               locales xvfb xauth xdotool x11-utils x11-xserver-utils dbus dbus-x11 at-spi2-core
               python3 python3-pyatspi python3-xlib imagemagick weston desktop-file-utils appstream lintian
               dpkg-dev file clang-format orca speech-dispatcher)
test_locales=(en_US.UTF-8 ru_RU.UTF-8)

case "${1:-build}" in
    build) wanted=("${build_packages[@]}") ;;
    test) wanted=("${build_packages[@]}" "${test_packages[@]}") ;;
    *) echo "usage: $0 [build|test]" >&2; exit 2 ;;
esac

as_root() {
    if [ "$(id -u)" -eq 0 ]; then
        "$@"
    elif command -v sudo >/dev/null 2>&1; then
        sudo "$@"
    else
        echo "korvella: need root to run: $*" >&2
        echo "korvella: run this script as root, or install sudo." >&2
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
    export DEBIAN_FRONTEND=noninteractive
    if ! as_root apt-get update -q || ! as_root apt-get install -y -q --no-install-recommends "${missing[@]}"; then
        echo "korvella: could not install: ${missing[*]}" >&2
        echo "korvella: check the network and the apt sources, then run this again." >&2
        exit 1
    fi
fi

if [ "${1:-build}" = test ]; then
    for loc in "${test_locales[@]}"; do
        normalised=$(echo "$loc" | sed 's/UTF-8/utf8/')
        if ! locale -a 2>/dev/null | grep -qx "$normalised"; then
            echo "korvella: generating the $loc locale"
            as_root localedef -i "${loc%%.*}" -f UTF-8 "$loc"
        fi
    done
fi

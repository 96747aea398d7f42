#!/usr/bin/env bash
# Checks Korvella's install recipes on fresh Debian 12 machines: on one throw-away root filesystem
# it runs only the build set-up (scripts/run.sh) and the README's Debian package recipe; on a
# second, untouched one it installs that package with apt and starts the program under Xvfb.
# Both trees live under a temporary directory outside the repository and are removed afterwards.
# Needs root (chroot, mount), the Debian mirror this machine's apt uses, and a few minutes.
# usage: scripts/fresh-machine-test.sh
set -euo pipefail
repo=$(cd "$(dirname "$0")/.." && pwd)
# shellcheck source=identity.sh
source "$repo/scripts/identity.sh"

step() { printf '\n== fresh machine: %s (at %ds) ==\n' "$*" "$SECONDS"; }
die() {
    echo "fresh machine: FAIL: $*" >&2
    exit 1
}

[ "$(id -u)" -eq 0 ] || die "this needs root, to build root filesystems, chroot into them and mount /proc there."
command -v mmdebstrap >/dev/null 2>&1 || {
    echo "fresh machine: installing mmdebstrap"
    DEBIAN_FRONTEND=noninteractive apt-get install -y -q --no-install-recommends mmdebstrap >/dev/null \
        || die "could not install mmdebstrap (apt-get install mmdebstrap)."
}
for tool in Xvfb xdotool xwininfo; do
    command -v "$tool" >/dev/null 2>&1 \
        || die "$tool is missing; bash scripts/deps.sh test installs it (packages xvfb, xdotool, x11-utils)."
done

work=$(mktemp -d "${TMPDIR:-/tmp}/korvella-fresh.XXXXXX")
mounts=()
pids=()
cleanup() {
    local status=$? i pid
    for pid in "${pids[@]}"; do
        kill "$pid" 2>/dev/null && wait "$pid" 2>/dev/null
    done
    for ((i = ${#mounts[@]} - 1; i >= 0; i--)); do
        umount "${mounts[i]}" 2>/dev/null || umount -l "${mounts[i]}" 2>/dev/null \
            || echo "fresh machine: could not unmount ${mounts[i]}" >&2
    done
    # Never delete through a mount that is still there (a bound /dev would take the host's with it).
    if grep -q " $work/" /proc/self/mountinfo; then
        echo "fresh machine: left $work in place: something is still mounted under it" >&2
    else
        rm -rf --one-file-system "$work"
    fi
    exit "$status"
}
trap cleanup EXIT
trap 'exit 130' INT TERM

# logged LOG COMMAND...: runs COMMAND with its output in $work/LOG; on failure shows the end of it.
logged() {
    local log=$work/$1
    shift
    if ! "$@" >"$log" 2>&1; then
        echo "fresh machine: the last lines of $1:" >&2
        tail -n 25 "$log" >&2
        return 1
    fi
}

mount_into() {
    local root=$1
    mount -t proc proc "$root/proc" && mounts+=("$root/proc")
    mount --bind /dev "$root/dev" && mounts+=("$root/dev")
}

# in ROOT COMMAND: a shell command inside ROOT, with a clean environment as on a new login.
in_root() {
    local root=$1
    shift
    chroot "$root" /usr/bin/env -i HOME=/root LANG=C.UTF-8 TERM=dumb \
        PATH=/usr/local/sbin:/usr/local/bin:/usr/sbin:/usr/bin:/sbin:/bin /bin/bash -c "$*"
}

# The Debian sources this machine's apt uses (its mirror may be a dated snapshot, so the
# Release files' dates are not held against it, as this machine's apt does not either).
sources=()
[ -s /etc/apt/sources.list ] && grep -q '^deb ' /etc/apt/sources.list && sources+=(/etc/apt/sources.list)
[ -f /etc/apt/sources.list.d/debian.sources ] && sources+=(/etc/apt/sources.list.d/debian.sources)
[ ${#sources[@]} -gt 0 ] || sources=(http://deb.debian.org/debian)

step "a minimal Debian 12 root filesystem (mmdebstrap --variant=minbase bookworm)"
logged mmdebstrap.log mmdebstrap --variant=minbase --aptopt='Acquire::Check-Valid-Until "false"' \
    --aptopt='Acquire::Check-Date "false"' bookworm "$work/build-root" "${sources[@]}" </dev/null \
    || die "mmdebstrap could not build a root filesystem from ${sources[*]}; check the network and those sources."
cp -a "$work/build-root" "$work/install-root"

step "copying the source tree in"
mkdir "$work/build-root/src"
tar -C "$repo" --exclude=./build --exclude=./.git -cf - . | tar -C "$work/build-root/src" -xf -
mount_into "$work/build-root"

step "the build set-up only: bash scripts/run.sh (no display there, so it builds and stops)"
# At most 8 cores: the machine is shared.
cores=$(nproc)
[ "$cores" -le 8 ] || cores=8
set +e
taskset -c "0-$((cores - 1))" chroot "$work/build-root" /usr/bin/env -i HOME=/root LANG=C.UTF-8 TERM=dumb \
    PATH=/usr/local/sbin:/usr/local/bin:/usr/sbin:/usr/bin:/sbin:/bin /bin/bash -c 'cd /src && bash scripts/run.sh' \
    </dev/null >"$work/run.log" 2>&1
status=$?
set -e
grep -q 'no display to show it on' "$work/run.log" && [ $status -eq 1 ] && [ -x "$work/build-root/src/build/release/korvella" ] || {
    tail -n 25 "$work/run.log" >&2
    die "scripts/run.sh did not build the program on a fresh machine (exit status $status)."
}
grep -q 'debconf: unable to initialize frontend' "$work/run.log" \
    && die "the set-up let apt ask debconf for an interactive frontend: $(grep -m1 debconf "$work/run.log")"

step "the README's package recipe: (cd build/release && cpack -G DEB)"
arch=$(in_root "$work/build-root" 'dpkg --print-architecture')
deb_name=korvella_${KORVELLA_VERSION}_$arch.deb
logged cpack.log in_root "$work/build-root" 'cd /src/build/release && cpack -G DEB' \
    || die "cpack could not build the package after the build set-up."
deb=$work/build-root/src/build/release/$deb_name
[ -f "$deb" ] || die "cpack wrote no build/release/$deb_name, the file the README installs."
depends=$(dpkg-deb -f "$deb" Depends)
for needed in libqt6widgets6 libqt6gui6 libqt6core6 fonts-liberation; do
    [[ $depends == *"$needed"* ]] || die "the package's Depends lacks $needed: $depends"
done
echo "Depends: $depends"
echo "Recommends: $(dpkg-deb -f "$deb" Recommends)"

step "without dpkg-dev, cpack must refuse rather than drop the Qt dependencies"
logged remove-dpkg-dev.log in_root "$work/build-root" 'dpkg -r dpkg-dev' \
    || die "could not remove dpkg-dev from the build tree to try cpack without it."
set +e
in_root "$work/build-root" 'cd /src/build/release && cpack -G DEB -B /tmp/without-dpkg-dev' >"$work/cpack-without.log" 2>&1
status=$?
set -e
[ $status -ne 0 ] || die "cpack succeeded without dpkg-shlibdeps: $(tail -n 3 "$work/cpack-without.log")"
grep -q 'cannot build the Debian package' "$work/cpack-without.log" \
    || die "cpack failed without dpkg-shlibdeps but did not say why: $(tail -n 5 "$work/cpack-without.log")"
[ -z "$(find "$work/build-root/tmp/without-dpkg-dev" -name '*.deb' 2>/dev/null)" ] \
    || die "cpack left a package behind without dpkg-shlibdeps."
echo "cpack: exit status $status, no package written"

step "installing the package on an untouched tree: apt-get install ./$deb_name (no recommends)"
cp "$deb" "$work/install-root/tmp/"
mount_into "$work/install-root"
before=$(in_root "$work/install-root" 'dpkg -l | grep -c ^ii')
logged apt-update.log in_root "$work/install-root" 'apt-get update' \
    || die "apt-get update failed in the install tree; check the network and ${sources[*]}."
logged apt-install.log in_root "$work/install-root" \
    "cd /tmp && DEBIAN_FRONTEND=noninteractive apt-get install -y --no-install-recommends ./$deb_name" \
    || die "apt-get could not install $deb_name on a fresh machine."
in_root "$work/install-root" 'dpkg-query -W -f="\${Status}" korvella' | grep -qx 'install ok installed' \
    || die "apt-get ran, but korvella is not installed."
after=$(in_root "$work/install-root" 'dpkg -l | grep -c ^ii')
echo "apt-get installed $((after - before)) packages: korvella and what it depends on"

step "starting it there under Xvfb"
# Xvfb on this machine; the program reaches it through the X server's abstract socket, which
# needs no bind mount of /tmp/.X11-unix (the tree shares this machine's network namespace).
exec 3>"$work/display"
Xvfb -displayfd 3 -screen 0 1280x800x24 -nolisten tcp >"$work/xvfb.log" 2>&1 &
pids+=($!)
exec 3>&-
for _ in $(seq 100); do
    [ -s "$work/display" ] && break
    sleep 0.1
done
[ -s "$work/display" ] || die "Xvfb did not start: $(cat "$work/xvfb.log")"
display=:$(head -n 1 "$work/display")

# start_and_find LABEL ENV...: starts the installed program with ENV and waits for its window.
start_and_find() {
    local label=$1 pid window=
    shift
    chroot "$work/install-root" /usr/bin/env -i HOME=/root LANG=C.UTF-8 PATH=/usr/bin:/bin \
        DISPLAY="$display" "$@" /usr/bin/korvella >"$work/korvella.log" 2>&1 &
    pid=$!
    pids+=("$pid")
    for _ in $(seq 300); do
        window=$(DISPLAY=$display xdotool search --name "^$KORVELLA_NAME v$KORVELLA_VERSION\$" 2>/dev/null | head -n 1) && [ -n "$window" ] && break
        kill -0 "$pid" 2>/dev/null || break
        sleep 0.1
    done
    [ -n "$window" ] || die "$label: no window titled \"$KORVELLA_NAME v$KORVELLA_VERSION\" appeared: $(cat "$work/korvella.log")"
    DISPLAY=$display xwininfo -id "$window" | grep -q 'Map State: IsViewable' \
        || die "$label: the window is not shown: $(DISPLAY=$display xwininfo -id "$window")"
    echo "$label: window $window is shown ($(DISPLAY=$display xwininfo -id "$window" | awk '/Width:/{w=$2} /Height:/{h=$2} END{print w "x" h}'))"
    kill "$pid"
    wait "$pid" 2>/dev/null || true
    for _ in $(seq 50); do
        DISPLAY=$display xdotool search --name "^$KORVELLA_NAME v$KORVELLA_VERSION\$" >/dev/null 2>&1 || return 0
        sleep 0.1
    done
}
start_and_find "an X11 session"
# A Wayland session (XDG_SESSION_TYPE makes Qt try its Wayland platform first) where qt6-wayland,
# only recommended, is not installed: Qt falls back to X11, which XWayland provides there.
start_and_find "a Wayland session without qt6-wayland" XDG_SESSION_TYPE=wayland
grep -q 'Could not find the Qt platform plugin "wayland"' "$work/korvella.log" \
    || die "Qt did not try its Wayland platform first under XDG_SESSION_TYPE=wayland, so the fallback was not tried: $(cat "$work/korvella.log")"

step "passed; removing the trees"

#!/usr/bin/env bash
# Installs into a staging prefix and builds the Debian package, then checks what lands where.
# usage: install_test.sh BUILD_DIR
set -euo pipefail
build=$1
stage=$(mktemp -d)
trap 'rm -rf "$stage"' EXIT
fail() { echo "FAIL: $*" >&2; exit 1; }
# shellcheck source=../../scripts/identity.sh
source "$(dirname "$0")/../../scripts/identity.sh"

cmake --install "$build" --prefix "$stage/usr" >/dev/null
id=$KORVELLA_APP_ID
for path in bin/korvella share/applications/$id.desktop share/metainfo/$id.metainfo.xml \
            share/doc/korvella/copyright share/doc/korvella/changelog.gz \
            share/man/man1/korvella.1.gz share/man/ru/man1/korvella.1.gz; do
    [ -f "$stage/usr/$path" ] || fail "$path was not installed"
done
[ -x "$stage/usr/bin/korvella" ] || fail "the program is not executable"
for size in 32 48 64 128 256; do
    icon=$stage/usr/share/icons/hicolor/${size}x${size}/apps/korvella.png
    [ -f "$icon" ] || fail "no ${size}x${size} icon"
    file "$icon" | grep -q "PNG image data, $size x $size" || fail "$icon is not a ${size}px PNG"
done
grep -qx 'Exec=korvella' "$stage/usr/share/applications/$id.desktop" || fail "Exec line"
grep -qx 'Icon=korvella' "$stage/usr/share/applications/$id.desktop" || fail "Icon line"
desktop-file-validate "$stage/usr/share/applications/$id.desktop"
appstreamcli validate --no-net --pedantic "$stage/usr/share/metainfo/$id.metainfo.xml" \
    | tee "$stage/appstream.log"
grep -q '<screenshot type="default">' "$stage/usr/share/metainfo/$id.metainfo.xml" \
    || fail "no screenshot in the metainfo"
# Only system libraries, found the system's way; bound at start-up with a read-only GOT.
dynamic=$(readelf -d "$stage/usr/bin/korvella")
echo "$dynamic" | grep -Eq '\((RPATH|RUNPATH)\)' && fail "the installed program has a library search path: $(echo "$dynamic" | grep -E 'R(UN)?PATH')"
echo "$dynamic" | grep -Eq '\(FLAGS\).*BIND_NOW|\(FLAGS_1\).*NOW' || fail "the installed program is not linked with -z now"
readelf -lW "$stage/usr/bin/korvella" | grep -q GNU_RELRO || fail "the installed program has no RELRO segment"
echo "staged install: ok"

(cd "$stage" && cpack --config "$build/CPackConfig.cmake" -G DEB -B "$stage/deb" >/dev/null)
arch=$(dpkg --print-architecture)
deb=$stage/deb/korvella_${KORVELLA_VERSION}_$arch.deb
[ -f "$deb" ] || fail "cpack wrote no korvella_${KORVELLA_VERSION}_$arch.deb: $(ls "$stage/deb")"
[ "$(dpkg-deb -f "$deb" Package)" = korvella ] || fail "package name"
[ "$(dpkg-deb -f "$deb" Version)" = "$KORVELLA_VERSION" ] || fail "package version"
depends=$(dpkg-deb -f "$deb" Depends)
for needed in fonts-liberation libqt6widgets6 libqt6gui6 libqt6core6 libc6; do
    echo "$depends" | grep -q "$needed" || fail "Depends lacks $needed: $depends"
done
# Without Qt's Wayland platform the window still opens, through XWayland.
echo "$depends" | grep -q qt6-wayland && fail "Depends names qt6-wayland, which only Recommends needs: $depends"
[ "$(dpkg-deb -f "$deb" Recommends)" = qt6-wayland ] || fail "Recommends: $(dpkg-deb -f "$deb" Recommends)"
contents=$(dpkg-deb -c "$deb" | awk '{print $6}')
for path in ./usr/bin/korvella ./usr/share/applications/$id.desktop \
            ./usr/share/metainfo/$id.metainfo.xml ./usr/share/icons/hicolor/32x32/apps/korvella.png \
            ./usr/share/doc/korvella/copyright; do
    echo "$contents" | grep -qx "$path" || fail "the package lacks $path"
done
dpkg-deb -c "$deb" | awk '{print $2}' | grep -vqx 'root/root' && fail "files not owned by root"
dpkg-deb -x "$deb" "$stage/unpacked"
readelf -d "$stage/unpacked/usr/bin/korvella" | grep -Eq '\((RPATH|RUNPATH)\)' && fail "the packaged program has a library search path"
readelf -SW "$stage/unpacked/usr/bin/korvella" | grep -q ' \.comment ' && fail "the packaged program keeps its .comment section"
lintian_flags=(--pedantic --display-info --fail-on error,warning,pedantic)
lintian "${lintian_flags[@]}" "$deb" 2>&1 | grep -v 'running with root privileges' || true
lintian "${lintian_flags[@]}" "$deb" >/dev/null 2>&1 || fail "lintian reports errors, warnings or pedantic tags"
echo "debian package: ok"

# Where dpkg-shlibdeps cannot be found, cpack must refuse rather than write a package whose
# dependencies lack Qt. A PATH of everything but dpkg-shlibdeps, and no system search paths.
mkdir "$stage/path" "$stage/deb-noshlibdeps"
for tool in /usr/bin/*; do
    [ "${tool##*/}" = dpkg-shlibdeps ] || ln -s "$tool" "$stage/path/"
done
set +e
(cd "$stage" && PATH=$stage/path cpack --config "$build/CPackConfig.cmake" -G DEB -B "$stage/deb-noshlibdeps" \
    -D "CMAKE_IGNORE_PATH=/usr/local/sbin;/usr/local/bin;/usr/sbin;/usr/bin;/sbin;/bin") >"$stage/noshlibdeps.log" 2>&1
status=$?
set -e
[ $status -ne 0 ] || fail "cpack succeeded without dpkg-shlibdeps: $(cat "$stage/noshlibdeps.log")"
tr -s ' \n' '  ' <"$stage/noshlibdeps.log" | grep -q 'cannot build the Debian package: dpkg-shlibdeps (package dpkg-dev) not found' || fail "cpack failed without naming dpkg-shlibdeps: $(cat "$stage/noshlibdeps.log")"
leftover=$(find "$stage/deb-noshlibdeps" -name '*.deb')
[ -z "$leftover" ] || fail "cpack left a package without dpkg-shlibdeps: $leftover"
echo "no package without dpkg-shlibdeps: ok"

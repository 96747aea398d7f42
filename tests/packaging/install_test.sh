#!/usr/bin/env bash
# Installs into a staging prefix and builds the Debian package, then checks what lands where.
# usage: install_test.sh BUILD_DIR
set -euo pipefail
build=$1
stage=$(mktemp -d)
trap 'rm -rf "$stage"' EXIT
fail() { echo "FAIL: $*" >&2; exit 1; }

cmake --install "$build" --prefix "$stage/usr" >/dev/null
id=example.korvella.Korvella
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
echo "staged install: ok"

(cd "$stage" && cpack --config "$build/CPackConfig.cmake" -G DEB -B "$stage/deb" >/dev/null)
deb=$(ls "$stage"/deb/korvella_*_amd64.deb)
[ "$(dpkg-deb -f "$deb" Package)" = korvella ] || fail "package name"
[ "$(dpkg-deb -f "$deb" Version)" = 1.0 ] || fail "package version"
depends=$(dpkg-deb -f "$deb" Depends)
for needed in qt6-wayland qt6-qpa-plugins fonts-liberation libqt6widgets6 libqt6gui6 libqt6core6 libc6; do
    echo "$depends" | grep -q "$needed" || fail "Depends lacks $needed: $depends"
done
contents=$(dpkg-deb -c "$deb" | awk '{print $6}')
for path in ./usr/bin/korvella ./usr/share/applications/$id.desktop \
            ./usr/share/metainfo/$id.metainfo.xml ./usr/share/icons/hicolor/32x32/apps/korvella.png \
            ./usr/share/doc/korvella/copyright; do
    echo "$contents" | grep -qx "$path" || fail "the package lacks $path"
done
dpkg-deb -c "$deb" | awk '{print $2}' | grep -vqx 'root/root' && fail "files not owned by root"
lintian --fail-on error "$deb" 2>&1 | grep -v 'running with root privileges' || true
lintian --fail-on error "$deb" >/dev/null 2>&1 || fail "lintian reports errors"
echo "debian package: ok"

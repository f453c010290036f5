#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# Makes the .deb from a build and checks what it installs, what it depends on
# and that its AppStream metainfo passes the validator.
#   package_test.sh CPACK BUILD_DIR
set -euo pipefail
cpack=$1
build=$2
work=$(mktemp -d "${TMPDIR:-/tmp}/datum-package.XXXXXX")
trap 'rm -rf "$work"' EXIT

fail() {
    echo "FAIL: $*" >&2
    exit 1
}

"$cpack" -G DEB --config "$build/CPackConfig.cmake" -B "$work" >"$work/cpack.log" 2>&1 ||
    { cat "$work/cpack.log" >&2; fail "cpack could not make the package"; }
debs=("$work"/datum_*.deb)
[ -f "${debs[0]}" ] || fail "no datum_*.deb in $(ls "$work")"
deb=${debs[0]}

dpkg-deb -c "$deb" | awk '{print $NF}' >"$work/files"
for file in ./usr/bin/datum \
    ./usr/share/applications/datum.desktop \
    ./usr/share/icons/hicolor/16x16/apps/datum.png \
    ./usr/share/icons/hicolor/32x32/apps/datum.png \
    ./usr/share/icons/hicolor/64x64/apps/datum.png \
    ./usr/share/metainfo/nl.datum.datum.metainfo.xml \
    ./usr/share/doc/datum/LICENSE \
    ./usr/share/doc/datum/LICENSE.GSHHG; do
    grep -qxF "$file" "$work/files" || fail "the package lacks $file"
done
# Nothing of the tests, benchmarks or the build's own files.
if grep -v -e '^\./usr/bin/datum$' -e '^\./usr/share/' -e '/$' "$work/files"; then
    fail "the package holds files outside /usr/bin/datum and /usr/share"
fi

# The library dependencies come from dpkg-shlibdeps, the font from the package.
depends=$(dpkg-deb -f "$deb" Depends)
for package in libc6 libqt6widgets6 libqt6gui6 libqt6core6 fonts-liberation; do
    grep -qE "(^|, )$package( |,|$)" <<<"$depends" || fail "Depends lacks $package: $depends"
done
[ "$(dpkg-deb -f "$deb" Package)" = datum ] || fail "the package is not called datum"

dpkg-deb -x "$deb" "$work/root"
[ -x "$work/root/usr/bin/datum" ] || fail "/usr/bin/datum is not executable"
grep -qx 'Exec=datum' "$work/root/usr/share/applications/datum.desktop" ||
    fail "the menu entry does not start datum"
appstreamcli validate --pedantic --no-net \
    "$work/root/usr/share/metainfo/nl.datum.datum.metainfo.xml" ||
    fail "the metainfo does not pass appstreamcli validate --pedantic"
echo "ok: $(basename "$deb")"

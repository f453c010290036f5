#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# Makes the .deb from a build and checks what it installs and depends on, that
# Debian's checker (lintian) finds nothing to report, and that the unpacked
# package's manual page, menu entry and AppStream metainfo work; then that
# `cmake --install` gives a manual page `man` finds.
#   package_test.sh CPACK CMAKE BUILD_DIR
set -euo pipefail
cpack=$1
cmake=$2
build=$3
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
version=$(dpkg-deb -f "$deb" Version)

dpkg-deb -c "$deb" | awk '{print $NF}' >"$work/files"
for file in ./usr/bin/datum \
    ./usr/share/applications/nl.datum.datum.desktop \
    ./usr/share/icons/hicolor/16x16/apps/datum.png \
    ./usr/share/icons/hicolor/32x32/apps/datum.png \
    ./usr/share/icons/hicolor/64x64/apps/datum.png \
    ./usr/share/metainfo/nl.datum.datum.metainfo.xml \
    ./usr/share/man/man1/datum.1.gz \
    ./usr/share/doc/datum/copyright \
    ./usr/share/doc/datum/changelog.gz \
    ./usr/share/lintian/overrides/datum; do
    grep -qxF "$file" "$work/files" || fail "the package lacks $file"
done
# Nothing of the tests, benchmarks or the build's own files.
if grep -v -e '^\./usr/bin/datum$' -e '^\./usr/share/' -e '/$' "$work/files"; then
    fail "the package holds files outside /usr/bin/datum and /usr/share"
fi

# The library dependencies come from dpkg-shlibdeps, the font from the package.
depends=$(dpkg-deb -f "$deb" Depends)
# Debian 13 names the core library for its 64-bit time ABI (libqt6core6t64).
for package in libc6 libqt6widgets6 libqt6gui6 'libqt6core6(t64)?' fonts-liberation; do
    grep -qE "(^|, )$package( |,|$)" <<<"$depends" || fail "Depends lacks $package: $depends"
done
# Only Qt's public ABI: no dependency on the exact Qt build (Debian's
# qt6-base-abi, qt6-base-private-abi), so a Qt update on the user's machine
# keeps the program installed. The program itself uses no symbol of Qt's
# private ABI, which is what brings in that dependency.
if grep -qE 'qt6-base(-private)?-abi' <<<"$depends"; then
    fail "Depends binds the package to one Qt build: $depends"
fi
# Each Qt library at least at a version, as dpkg-shlibdeps gives it.
for package in libqt6widgets6 libqt6gui6 'libqt6core6(t64)?'; do
    grep -qE "(^|, )$package \(>= [0-9.]+\)" <<<"$depends" ||
        fail "Depends names $package without a least version: $depends"
done
[ "$(dpkg-deb -f "$deb" Package)" = datum ] || fail "the package is not called datum"

# Errors and warnings fail, and so do the informational tags: they cover the
# hardening, the stripped program and the menu entry's keywords.
lintian --display-info "$deb" >"$work/lintian.log" 2>"$work/lintian.err" ||
    { cat "$work/lintian.log" "$work/lintian.err" >&2; fail "lintian failed"; }
if grep -E '^[EWI]: ' "$work/lintian.log"; then
    fail "lintian reports the tags above"
fi

dpkg-deb -x "$deb" "$work/root"
root=$work/root
[ -x "$root/usr/bin/datum" ] || fail "/usr/bin/datum is not executable"

# The manual page: found by name in the unpacked tree, rendered without a
# complaint from groff, with the sections a user looks for.
page=$(MANPATH="$root/usr/share/man" man -w datum) || fail "man does not find datum in the package"
[ "$page" = "$root/usr/share/man/man1/datum.1.gz" ] || fail "man found $page"
MANWIDTH=80 LC_ALL=C.UTF-8 man --warnings -l "$page" >"$work/man.txt" 2>"$work/man.err" ||
    fail "man -l could not render the page: $(cat "$work/man.err")"
[ ! -s "$work/man.err" ] || fail "groff complains about the manual page: $(cat "$work/man.err")"
for heading in NAME SYNOPSIS DESCRIPTION OPTIONS ENVIRONMENT 'EXIT STATUS'; do
    grep -qx "$heading" "$work/man.txt" || fail "the manual page has no $heading section"
done
grep -q '^ *datum - ' "$work/man.txt" || fail "the manual page's NAME line is not datum's"
grep -q "datum $version" "$work/man.txt" || fail "the manual page is not of version $version"

# The changelog names the package's version (a native package: no revision).
changelog_version=$(zcat "$root/usr/share/doc/datum/changelog.gz" | dpkg-parsechangelog -l - -S Version)
[ "$changelog_version" = "$version" ] ||
    fail "the changelog's version $changelog_version is not the package's $version"

# The menu entry is named by the AppStream component, which launches it.
desktop=$root/usr/share/applications/nl.datum.datum.desktop
metainfo=$root/usr/share/metainfo/nl.datum.datum.metainfo.xml
desktop-file-validate "$desktop" || fail "the menu entry does not pass desktop-file-validate"
grep -qx 'Exec=datum' "$desktop" || fail "the menu entry does not start datum"
id=$(sed -n 's:.*<id>\(.*\)</id>.*:\1:p' "$metainfo")
launchable=$(sed -n 's:.*<launchable type="desktop-id">\(.*\)</launchable>.*:\1:p' "$metainfo")
[ "$launchable" = "$id.desktop" ] || fail "the metainfo launches $launchable, not $id.desktop"
# AppStream 1.0 wants a homepage; the project has none to give (as it has no
# mail domain), so that tag alone is lowered to pedantic there. AppStream 0.16
# knows no such tag and refuses to override it.
overrides=()
if appstreamcli validate --no-net --override=url-homepage-missing=pedantic "$metainfo" \
    >/dev/null 2>&1; then
    overrides=(--override=url-homepage-missing=pedantic)
fi
appstreamcli validate --pedantic --no-net "${overrides[@]}" "$metainfo" ||
    fail "the metainfo does not pass appstreamcli validate --pedantic"

# `cmake --install` to a prefix of its own: man finds the page there too.
"$cmake" --install "$build" --prefix "$work/local" >"$work/install.log" 2>&1 ||
    { cat "$work/install.log" >&2; fail "cmake --install failed"; }
MANPATH="$work/local/share/man" man -w datum >/dev/null ||
    fail "man does not find datum after cmake --install"
echo "ok: $(basename "$deb")"

#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# When the platform asked for can't start, the program says so in one line on
# stderr that names the platform and what it looked for, and ends with a
# non-zero status of its own, not by a signal with a core dump.
# Usage: no_display_test.sh DATUM_BINARY
set -euo pipefail

binary=$1
fail() {
    echo "FAIL ($case_name): $*" >&2
    exit 1
}
case_name=setup
[ -x "$binary" ] || fail "no program at $binary"

out=$(mktemp -d "${TMPDIR:-/tmp}/datum-nodisplay.XXXXXX")
trap 'rm -rf "$out"' EXIT
# A runtime folder with no compositor's socket in it.
runtime="$out/runtime"
mkdir -m 700 "$runtime"

# name | environment (env's arguments, unsetting before setting; @R@ stands
# for the runtime folder) | the line
cases=(
    "xcb, DISPLAY unset|-u DISPLAY|no X display (DISPLAY is not set)"
    "xcb, no server|DISPLAY=:99999|no X display at DISPLAY=:99999"
    "xcb asked for|QT_QPA_PLATFORM=xcb DISPLAY=:99999|no X display at DISPLAY=:99999"
    "wayland, no WAYLAND_DISPLAY|QT_QPA_PLATFORM=wayland DISPLAY=:99999 XDG_RUNTIME_DIR=@R@|no Wayland compositor (WAYLAND_DISPLAY is not set, looked for @R@/wayland-0)"
    "wayland, named socket|QT_QPA_PLATFORM=wayland WAYLAND_DISPLAY=wayland-7 XDG_RUNTIME_DIR=@R@|no Wayland compositor (looked for @R@/wayland-7)"
    "wayland, socket path|QT_QPA_PLATFORM=wayland WAYLAND_DISPLAY=@R@/elsewhere XDG_RUNTIME_DIR=@R@|no Wayland compositor (WAYLAND_DISPLAY=@R@/elsewhere)"
    "wayland, then xcb|QT_QPA_PLATFORM=wayland;xcb DISPLAY=:99999 XDG_RUNTIME_DIR=@R@|no Wayland compositor (WAYLAND_DISPLAY is not set, looked for @R@/wayland-0); no X display at DISPLAY=:99999"
    "unknown platform|QT_QPA_PLATFORM=nosuch|the platform \"nosuch\" is not installed"
    "a platform without a screen|QT_QPA_PLATFORM=linuxfb:fb=@R@/fb0|the platform \"linuxfb\" found no screen"
)

for entry in "${cases[@]}"; do
    IFS='|' read -r case_name settings expected <<<"$entry"
    settings=${settings//@R@/$runtime}
    expected=${expected//@R@/$runtime}
    read -r -a settings_words <<<"$settings"
    environment=(-u WAYLAND_DISPLAY -u QT_QPA_PLATFORM -u XDG_SESSION_TYPE
        -u DBUS_SESSION_BUS_ADDRESS "${settings_words[@]}")
    status=0
    (cd "$out" && ulimit -c 0 && exec timeout 20 env "${environment[@]}" "$binary" \
        >"$out/stdout" 2>"$out/stderr") || status=$?

    [ "$status" -ne 124 ] || fail "the program did not end"
    [ "$status" -ne 0 ] || fail "the program ended with status 0"
    [ "$status" -lt 128 ] || fail "the program was killed by signal $((status - 128))"
    lines=$(wc -l <"$out/stderr")
    [ "$lines" -eq 1 ] || fail "stderr has $lines lines, not one: $(cat "$out/stderr")"
    line=$(cat "$out/stderr")
    [ "$line" = "datum: cannot open a window: $expected" ] ||
        fail "stderr says: $line
expected:    datum: cannot open a window: $expected"
    [ ! -s "$out/stdout" ] || fail "the program wrote to stdout: $(cat "$out/stdout")"
    echo "ok: $case_name"
done

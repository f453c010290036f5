#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# Without a usable display the program says so in one line on stderr and ends
# with a non-zero status of its own, not by a signal with a core dump.
# Usage: no_display_test.sh DATUM_BINARY unset|DISPLAY_NAME
set -euo pipefail

binary=$1
display=$2
fail() {
    echo "FAIL (DISPLAY $display): $*" >&2
    exit 1
}
[ -x "$binary" ] || fail "no program at $binary"

out=$(mktemp -d "${TMPDIR:-/tmp}/datum-nodisplay.XXXXXX")
trap 'rm -rf "$out"' EXIT

environment=(-u WAYLAND_DISPLAY -u QT_QPA_PLATFORM -u XDG_SESSION_TYPE)
if [ "$display" = unset ]; then
    environment+=(-u DISPLAY)
else
    environment+=("DISPLAY=$display")
fi

status=0
(cd "$out" && ulimit -c 0 && exec timeout 20 env "${environment[@]}" "$binary" \
    >"$out/stdout" 2>"$out/stderr") || status=$?

[ "$status" -ne 124 ] || fail "the program did not end"
[ "$status" -ne 0 ] || fail "the program ended with status 0"
[ "$status" -lt 128 ] || fail "the program was killed by signal $((status - 128))"
lines=$(wc -l <"$out/stderr")
[ "$lines" -eq 1 ] || fail "stderr has $lines lines, not one: $(cat "$out/stderr")"
grep -qi 'display' "$out/stderr" || fail "stderr does not name the display: $(cat "$out/stderr")"
[ ! -s "$out/stdout" ] || fail "the program wrote to stdout: $(cat "$out/stdout")"

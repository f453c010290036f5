#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# One way of ending the program: it ends at once, asks nothing, and reports success.
# Usage: exit_test.sh DATUM_BINARY ok|annuleren|alt_f4|close_button
source "$(dirname "$0")/harness.sh"

e2e_start "$1"
case $2 in
ok) e2e_click 173 286 ;;
annuleren) e2e_click 261 286 ;;
alt_f4) e2e_key alt+F4 ;;
close_button)
    # The rightmost button of the title bar above the window's right edge.
    read -r x y < <(xwininfo -id "$E2E_WINDOW" | awk '
        /Absolute upper-left X/ {x = $NF} /Absolute upper-left Y/ {y = $NF}
        /Width:/ {w = $NF} END {print x + w - 10, y - 10}')
    e2e_xdotool mousemove "$x" "$y" click 1
    ;;
*) fail "unknown way of ending: $2" ;;
esac
e2e_expect_exit 0 "$2"

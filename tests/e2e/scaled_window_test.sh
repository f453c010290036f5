#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# On a scaled X11 screen the window opens at its designed place and size times
# the scale, whatever the screen's size, and however the scale is set: Qt's
# scale factor, a per-screen factor, or the X resource Xft.dpi.
# Usage: scaled_window_test.sh DATUM_BINARY factor|screen_factors|xft_dpi SCALE SCREEN_SIZE
source "$(dirname "$0")/harness.sh"

how=$2 scale=$3
e2e_start_desktop "$4"
case $how in
factor) export QT_SCALE_FACTOR=$scale ;;
screen_factors) export QT_SCREEN_SCALE_FACTORS=$scale ;;
xft_dpi)
    dpi=$(awk -v s="$scale" 'BEGIN {print int(96 * s + 0.5)}')
    xprop -root -f RESOURCE_MANAGER 8s -set RESOURCE_MANAGER "Xft.dpi:	$dpi
" || fail "could not set Xft.dpi"
    ;;
*) fail "unknown way of scaling: $how" ;;
esac
e2e_launch "$1"

scaled() {
    awk -v v="$1" -v s="$scale" 'BEGIN {print int(v * s + 0.5)}'
}

read -r x y width height < <(xwininfo -id "$E2E_WINDOW" | awk '
    /Absolute upper-left X/ {x = $NF} /Absolute upper-left Y/ {y = $NF}
    /Width:/ {w = $NF} /Height:/ {h = $NF} END {print x, y, w, h}')
expected="$(scaled 412) x $(scaled 316)"
[ "$width x $height" = "$expected" ] || fail "window is $width x $height, not $expected"
read -r left _ top _ < <(xprop -id "$E2E_WINDOW" _NET_FRAME_EXTENTS | sed 's/.*= //; s/,//g')
[[ "$left,$top" =~ ^[0-9]+,[0-9]+$ ]] || fail "the window manager did not frame the window"
expected="$(scaled 585),$(scaled 307)"
[ "$((x - left)),$((y - top))" = "$expected" ] ||
    fail "frame's top-left corner is at $((x - left)),$((y - top)), not $expected ($how $scale)"

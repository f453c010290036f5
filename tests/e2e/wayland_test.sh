#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# The dialog as a native Wayland client under weston: it starts, is filled at
# the first keyboard focus, outlives every request to maximise, fill the screen
# or resize it, and each way of ending it ends it with status 0.
# Usage: wayland_test.sh DATUM_BINARY fill|window_requests|error_box|ok|annuleren|close_button|alt_f4
source "$(dirname "$0")/wayland_harness.sh"

wl_start_compositor
wl_launch "$1"

# Weston's key bindings use the Super key.
case $2 in
fill)
    # The bar offers nothing but close: from the end of the caption to the close
    # button at its right end it shows the caption colour alone.
    plain=$(wl_screen -crop "110x14+$((WL_LEFT + 280))+$((WL_TOP + 2))" +repage \
        -fill black -opaque "$WL_CAPTION_COLOR" -format '%[fx:maxima == 0]' info:)
    [ "$plain" = 1 ] || fail "the title bar shows more than the caption and a close button"
    # The first keyboard focus lands on the tabs; two steps right show "Tijd",
    # where the fill has replaced the short placeholders by long lines.
    e2e_key Right Right
    e2e_poll wl_has_ink 130 120 56 13 || fail "the last synchronisation line still shows its placeholder"
    e2e_poll wl_has_ink 206 184 30 13 || fail "the next synchronisation line still shows its placeholder"
    ;;
window_requests)
    read -r x y < <(wl_caption_point 200)
    e2e_xdotool mousemove "$x" "$y" click --repeat 2 --delay 80 1
    wl_expect_fixed_after "a double click on the title bar"
    e2e_key super+shift+m
    wl_expect_fixed_after "the compositor's maximise"
    e2e_key super+shift+f
    wl_expect_fixed_after "the compositor's full screen"
    # Weston resizes a window dragged with Super and the right button.
    corner_x=$((WL_LEFT + 400)) corner_y=$((WL_TOP + 320))
    e2e_xdotool mousemove "$corner_x" "$corner_y" keydown super mousedown 3 \
        mousemove $((corner_x + 150)) $((corner_y + 120)) mouseup 3 keyup super
    wl_expect_fixed_after "a resize by the compositor"
    ;;
error_box)
    # A letter in the hours field, stepped: the error box comes up over the
    # dialog, whose bar turns inactive. The box outlives the same requests.
    wl_click 256 205
    e2e_xdotool type x
    e2e_key Up
    e2e_poll wl_bar_inactive || fail "no error box came up"
    e2e_key super+shift+m
    e2e_expect_running "the compositor's maximise of the error box"
    e2e_key super+shift+f
    e2e_expect_running "the compositor's full screen of the error box"
    wl_bar_active && fail "the error box went away on its own"
    e2e_key Return
    e2e_poll wl_bar_active || fail "OK did not close the error box"
    wl_click 261 286
    ;;
ok) wl_click 173 286 ;;
annuleren) wl_click 261 286 ;;
close_button)
    # The bar's only button, at its right end.
    read -r x y < <(wl_caption_point 400)
    e2e_xdotool mousemove "$x" "$y" click 1
    ;;
alt_f4) e2e_key alt+F4 ;;
*) fail "unknown case: $2" ;;
esac

case $2 in
fill | window_requests) ;;
*) e2e_expect_exit 0 "$2" ;;
esac

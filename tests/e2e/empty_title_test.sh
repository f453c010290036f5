#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# A program file named ".klok" has the empty title (it is cut at its first full
# stop): the error box's caption is empty where the window system takes it,
# not the file name Qt would put in its place. Under X11 (openbox) the window's
# names as xprop reads them; under Wayland (weston) the title the box's
# toplevel ends with, in the protocol log, and the bar the box draws itself.
# Usage: empty_title_test.sh DATUM_BINARY x11|wayland
source "$(dirname "$0")/wayland_harness.sh"

# The window that is active now, if it is not the dialog.
other_active_window() {
    local active
    active=$(xdotool getactivewindow 2>/dev/null) || return 1
    [ -n "$active" ] && [ "$active" != "$E2E_WINDOW" ] && echo "$active"
}

# The last title each toplevel of the program set, one a line.
last_titles() {
    python3 - "$E2E_TMP/datum.log" <<'PY'
import re, sys
titles = {}
for line in open(sys.argv[1], errors="replace"):
    if m := re.search(r'-> xdg_toplevel[@#](\d+)\.set_title\("(.*)"\)$', line.rstrip()):
        titles[m[1]] = m[2]
    elif m := re.search(r"-> xdg_toplevel[@#](\d+)\.destroy\(\)", line):
        print(titles.pop(m[1], "(none)"))
for title in titles.values():
    print(title)
PY
}

# The error box's bar, the only active caption while it is up: its left, top,
# width and height. A selection in the dialog shows the same colour, but in no
# run of 101 pixels: eroding by that keeps the bar alone, 50 pixels shorter each side.
box_bar() {
    local box
    box=$(wl_screen -fill black +opaque "$WL_CAPTION_COLOR" -fill white -opaque "$WL_CAPTION_COLOR" \
        -morphology Erode Rectangle:101x1 -format '%@' info:) || return 1
    [[ "$box" =~ ^([0-9]+)x([0-9]+)\+([0-9]+)\+([0-9]+)$ ]] || return 1
    echo $((BASH_REMATCH[3] - 50)) "${BASH_REMATCH[4]}" $((BASH_REMATCH[1] + 100)) "${BASH_REMATCH[2]}"
}

case $2 in
x11)
    e2e_start_desktop
    cp "$1" "$E2E_TMP/.klok"
    e2e_launch "$E2E_TMP/.klok"
    e2e_poll e2e_is_active || fail "the dialog never became the active window"
    e2e_click 256 205
    e2e_xdotool type x
    e2e_key Up
    e2e_poll other_active_window >/dev/null || fail "no error box came up"
    box=$(other_active_window)
    names=$(xprop -id "$box" _NET_WM_NAME WM_NAME)
    # xprop shows an empty text as nothing after the equals sign.
    [ "$names" = $'_NET_WM_NAME(UTF8_STRING) = \nWM_NAME(STRING) = ' ] ||
        fail "the error box is titled: $names"
    e2e_key Return
    e2e_poll e2e_is_active || fail "OK did not close the error box"
    e2e_click 173 286
    ;;
wayland)
    wl_start_compositor
    cp "$1" "$E2E_TMP/.klok"
    wl_launch "$E2E_TMP/.klok"
    wl_click 256 205
    e2e_xdotool type x
    e2e_key Up
    e2e_poll wl_bar_inactive || fail "no error box came up"
    e2e_poll box_bar >/dev/null || fail "the error box's active title bar never appeared"
    read -r bar_left bar_top bar_width bar_height < <(box_bar)
    # Between the icon and the close button the bar shows no white caption text.
    caption=$(wl_screen -crop "$((bar_width - 48))x$bar_height+$((bar_left + 24))+$bar_top" +repage \
        -fill black +opaque white -format '%[fx:maxima]' info:)
    [ "$caption" = 0 ] || fail "the error box's title bar shows a caption"
    e2e_key Return
    e2e_poll wl_bar_active || fail "OK did not close the error box"
    titles=$(last_titles)
    [ "$titles" = $'\nDemo Eigenschappen voor Datum en tijd' ] ||
        fail "the program's toplevels ended with the titles: $(tr '\n' '|' <<<"$titles")"
    wl_click 173 286
    ;;
*) fail "unknown case: $2" ;;
esac
e2e_expect_exit 0 "OK"

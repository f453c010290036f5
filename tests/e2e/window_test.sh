#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# The dialog's window as the window manager sees it: title, fixed size, the
# designed position on any screen, the frame hints that make it a dialog, and
# neither full screen nor maximised after the window manager's requests.
# Usage: window_test.sh DATUM_BINARY SCREEN_SIZE
source "$(dirname "$0")/harness.sh"

e2e_start_desktop "$2"
e2e_launch "$1"
e2e_poll e2e_is_active || fail "the dialog never became the active window"
window=$E2E_WINDOW

title=$(e2e_xdotool getwindowname "$window")
[ "$title" = "$E2E_TITLE" ] || fail "title is \"$title\""

# The client area with its 8-pixel band, and the frame's corner at the designed spot.
read -r x y width height < <(xwininfo -id "$window" | awk '
    /Absolute upper-left X/ {x = $NF} /Absolute upper-left Y/ {y = $NF}
    /Width:/ {w = $NF} /Height:/ {h = $NF} END {print x, y, w, h}')
[ "$width x $height" = "412 x 316" ] || fail "window is $width x $height, not 412 x 316"
read -r left _ top _ < <(xprop -id "$window" _NET_FRAME_EXTENTS | sed 's/.*= //; s/,//g')
[[ "$left,$top" =~ ^[0-9]+,[0-9]+$ ]] || fail "the window manager did not frame the window"
[ "$((x - left)),$((y - top))" = "585,307" ] ||
    fail "frame's top-left corner is at $((x - left)),$((y - top)), not 585,307 (screen $2)"

hints=$(xprop -id "$window" WM_NORMAL_HINTS)
grep -q 'minimum size: 412 by 316' <<<"$hints" || fail "minimum size is not 412 x 316: $hints"
grep -q 'maximum size: 412 by 316' <<<"$hints" || fail "maximum size is not 412 x 316: $hints"

# Motif hints: flags, functions, decorations. Minimise (8/32) and maximise
# (16/64) are neither offered as functions nor as title-bar buttons.
read -r _ functions decorations _ < <(xprop -id "$window" _MOTIF_WM_HINTS | sed 's/.*= //; s/,//g')
(((functions & 0x19) == 0)) || fail "window offers minimise or maximise: functions $functions"
(((decorations & 0x61) == 0)) || fail "window asks for minimise or maximise buttons: $decorations"
((functions & 0x20)) || fail "window does not offer close: functions $functions"

# The application icon, in both sizes, for the title bar and the taskbar.
icons=$(xprop -id "$window" _NET_WM_ICON | grep -o 'Icon ([0-9]* x [0-9]*)' | sort -u | tr '\n' ' ')
for size in 16 32; do
    grep -q "Icon ($size x $size)" <<<"$icons" || fail "no $size x $size window icon: $icons"
done

protocols=$(xprop -id "$window" WM_PROTOCOLS)
grep -q WM_DELETE_WINDOW <<<"$protocols" || fail "no close request protocol: $protocols"
grep -q _NET_WM_CONTEXT_HELP <<<"$protocols" || fail "no context-help button requested: $protocols"

actions=$(xprop -id "$window" _NET_WM_ALLOWED_ACTIONS)
grep -q _NET_WM_ACTION_CLOSE <<<"$actions" || fail "the window manager offers no close: $actions"
if grep -qE '_NET_WM_ACTION_(RESIZE|MAXIMIZE)' <<<"$actions"; then
    fail "the window manager offers resizing or maximising: $actions"
fi

# A resize request is refused; the move after it shows that the window
# manager has dealt with both.
e2e_xdotool windowsize "$window" 600 500 windowmove "$window" 100 100
moved() { xwininfo -id "$window" | grep -q 'Absolute upper-left X: *10[0-9]$'; }
e2e_poll moved || fail "the window manager did not move the window"
size=$(xwininfo -id "$window" | awk '/Width:/ {w = $NF} /Height:/ {h = $NF} END {print w "x" h}')
[ "$size" = 412x316 ] || fail "a resize request changed the window to $size"

# Full screen and maximise, asked for through the window manager's bindings:
# openbox refuses to maximise the fixed window but puts it full screen (at its
# own size), and the program asks it at once to take that back, so that the
# window manager's account (_NET_WM_STATE) ends with neither. xprop -spy
# prints the state once, then again at each change: the second change is the
# one taken back (it may read the same, the state being read after it).
spy="$E2E_TMP/state.log"
xprop -spy -id "$window" _NET_WM_STATE >"$spy" 2>&1 &
E2E_OTHER_PIDS+=($!)
e2e_poll test -s "$spy" || fail "xprop did not report the window's state"
e2e_key super+m super+f
taken_back() {
    [ "$(wc -l <"$spy")" -ge 3 ] && ! xprop -id "$window" _NET_WM_STATE | grep -qE 'FULLSCREEN|MAXIMIZED'
}
e2e_poll taken_back ||
    fail "the window manager holds the window: $(xprop -id "$window" _NET_WM_STATE) (seen: $(tr '\n' '|' <"$spy"))"
size=$(xwininfo -id "$window" | awk '/Width:/ {w = $NF} /Height:/ {h = $NF} END {print w "x" h}')
[ "$size" = 412x316 ] || fail "full screen and maximise changed the window to $size"

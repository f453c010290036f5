#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# What users of the classic dialog expect of its controls, one behaviour a run:
# keypad Enter presses the focused button, Qt's command-line options change
# nothing, the keys in the dropped-down month list choose at once, a click
# anywhere in a check box toggles it, the page keys turn the pages, and a paste
# into the year field keeps what fits.
# Usage: classic_behaviours_test.sh DATUM_BINARY keypad_enter|options|list_keys|check_box|page_keys|paste
source "$(dirname "$0")/harness.sh"

# Client rectangles and points of the first page.
MONTH_BOX_TEXT=(40 70)
YEAR_FIELD=(118 62 45 18)
CALENDAR_LEFT=28
CALENDAR_TOP=88
TOEPASSEN=(349 286)

# The error box, titled by the program's file name.
error_box_up() {
    xdotool search --onlyvisible --name '^datum$' >/dev/null
}

error_box_gone() {
    ! error_box_up
}

month_list_down() {
    [ "$(xdotool search --onlyvisible --pid "$E2E_DATUM_PID" | wc -l)" -gt 1 ]
}

keypad_enter() {
    e2e_start "$1"
    e2e_click "${TOEPASSEN[@]}"
    e2e_key shift+Tab shift+Tab KP_Enter
    e2e_expect_exit 0 "keypad Enter on \"OK\""
}

# The frame's top-left corner and the tab row, as the window manager and the eye see them.
window_corner() {
    local x y left top
    read -r x y < <(xwininfo -id "$E2E_WINDOW" | awk '
        /Absolute upper-left X/ {x = $NF} /Absolute upper-left Y/ {y = $NF} END {print x, y}')
    read -r left _ top _ < <(xprop -id "$E2E_WINDOW" _NET_FRAME_EXTENTS | sed 's/.*= //; s/,//g')
    echo "$((x - left)),$((y - top))"
}

framed() {
    [[ "$(window_corner)" =~ ^[0-9]+,[0-9]+$ ]]
}

options() {
    e2e_start "$1"
    local corner tabs
    e2e_poll framed || fail "the window was not framed"
    corner=$(window_corner)
    tabs=$(e2e_fingerprint 0 0 396 22)
    e2e_stop "$E2E_DATUM_PID"
    E2E_DATUM_PID=""

    # Each of these would retitle, move, mirror, restyle or move the program elsewhere.
    e2e_launch "$1" -reverse -qwindowtitle Anders -geometry 300x300+10+10 \
        -qwindowgeometry 300x300+10+10 -style Fusion -platform offscreen -display :99999 \
        -stylesheet /nonexistent -name anders -title Anders
    e2e_poll e2e_is_active || fail "the dialog never became the active window"
    e2e_poll framed || fail "the window was not framed"
    [ "$(window_corner)" = "$corner" ] || fail "the options moved the window to $(window_corner)"
    e2e_poll e2e_fingerprint_is "$tabs" 0 0 396 22 ||
        fail "the options changed the tabs (mirrored or restyled)"
    local class
    class=$(xprop -id "$E2E_WINDOW" WM_CLASS)
    grep -q '"datum"' <<<"$class" || fail "the options changed the window class: $class"
}

# With the calendar on 31 January, the Down key in the dropped-down month list
# chooses "februari" at once, which the calendar refuses with the error box.
# Turns the calendar to January of a year, month first: every step the typed
# digits of the year make is then a date, whatever day the dialog opened on.
in_january_of() {
    e2e_click "${MONTH_BOX_TEXT[@]}"
    e2e_key ctrl+a j
    e2e_click "${YEAR_FIELD[@]:0:2}"
    e2e_key ctrl+a
    e2e_xdotool type "$1"
    e2e_key Tab
}

list_keys() {
    e2e_start "$1"
    in_january_of 2024
    # Monday first: 1 January 2024 is a Monday, so the 31st, a Wednesday, is
    # in the third column of the fifth week (row 0 holds the day names).
    local row=5 column=2
    e2e_click $((CALENDAR_LEFT + column * 21 + 10)) $((CALENDAR_TOP + row * 17 + 8))

    e2e_click "${MONTH_BOX_TEXT[@]}"
    e2e_key alt+Down
    # The list is a window of its own; wait until it is there to take the key.
    e2e_poll month_list_down || fail "the month list did not drop down"
    error_box_up && fail "an error box came up before the key"
    e2e_key Down
    e2e_poll error_box_up || fail "arrowing onto \"februari\" on the 31st showed no error box"
    e2e_key Return
    e2e_poll error_box_gone || fail "the error box did not close"
    e2e_expect_running "the error box"
}

check_box() {
    e2e_start "$1"
    e2e_show_page Tijd || fail "the \"Tijd\" page did not come to the front"
    # CheckBox1 spans client x 28 to 380; its box sits at the left.
    local box
    box=$(e2e_fingerprint 28 40 14 17)
    e2e_click 376 48
    e2e_poll e2e_fingerprint_differs "$box" 28 40 14 17 ||
        fail "a click at the right end of the check box did not toggle it"
    e2e_click 28 41
    e2e_poll e2e_fingerprint_is "$box" 28 40 14 17 ||
        fail "a click at the top-left corner of the check box did not toggle it back"
}

# Ctrl+Tab and Ctrl+Page Down forward, Ctrl+Shift+Tab and Ctrl+Page Up back, round the end.
page_keys() {
    e2e_start "$1"
    local -A page
    local name
    for name in Tijdzone Tijd "Datum en tijd"; do
        e2e_show_page "$name" || fail "the page \"$name\" did not come to the front"
        page[$name]=$(e2e_fingerprint "${E2E_PAGE[@]}")
    done
    expect_page() {
        e2e_poll e2e_fingerprint_is "${page[$2]}" "${E2E_PAGE[@]}" ||
            fail "$1 did not bring the page \"$2\" to the front"
    }
    e2e_key ctrl+Tab
    expect_page Ctrl+Tab Tijdzone
    e2e_key ctrl+Next
    expect_page "Ctrl+Page Down" Tijd
    e2e_key ctrl+Tab
    expect_page "Ctrl+Tab on the last page" "Datum en tijd"
    e2e_key ctrl+shift+Tab
    expect_page "Ctrl+Shift+Tab on the first page" Tijd
    e2e_key ctrl+Prior
    expect_page "Ctrl+Page Up" Tijdzone
    e2e_key ctrl+Prior
    expect_page "Ctrl+Page Up" "Datum en tijd"
}

# "198765" pasted over the year shows as "1987" does when typed.
paste() {
    e2e_start "$1"
    in_january_of 2024
    # Types a year over the field's text and leaves the field; true once it shows.
    type_year() {
        local before
        before=$(e2e_fingerprint "${YEAR_FIELD[@]}")
        e2e_click "${YEAR_FIELD[@]:0:2}"
        e2e_key ctrl+a
        e2e_xdotool type "$1"
        e2e_key Tab
        e2e_poll e2e_fingerprint_differs "$before" "${YEAR_FIELD[@]}"
    }
    type_year 1987 || fail "the typed year did not show"
    local typed
    typed=$(e2e_fingerprint "${YEAR_FIELD[@]}")
    type_year 2000 || fail "the typed year did not show"
    # The text to paste comes from the month box, which takes any text.
    e2e_click "${MONTH_BOX_TEXT[@]}"
    e2e_key ctrl+a
    e2e_xdotool type 198765
    e2e_key ctrl+a ctrl+c
    e2e_click "${YEAR_FIELD[@]:0:2}"
    e2e_key ctrl+a ctrl+v Tab
    e2e_poll e2e_fingerprint_is "$typed" "${YEAR_FIELD[@]}" ||
        fail "pasting 198765 over the year did not keep 1987"
}

case $2 in
keypad_enter | options | list_keys | check_box | page_keys | paste) "$2" "$1" ;;
*) fail "unknown behaviour: $2" ;;
esac

#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# The first activation fills the dialog from the clock, and nothing refills it:
# not a switch to another program and back, not minimising and restoring.
# Usage: activation_test.sh DATUM_BINARY
source "$(dirname "$0")/harness.sh"
e2e_require xmessage

# The fields are read in UTC, so the hour the program shows can be predicted.
export TZ=UTC
hour_before=$(date +%-H)
e2e_start "$1"
hour_after=$(date +%-H)

# On the "Tijd" page the placeholders "Label4" and "Label12" have been replaced
# by synchronisation lines, which run far past the placeholders' right ends.
e2e_show_page Tijd || fail "the \"Tijd\" page did not come to the front"
e2e_poll e2e_has_ink 130 120 56 13 || fail "the last synchronisation line still shows its placeholder"
e2e_poll e2e_has_ink 206 184 30 13 || fail "the next synchronisation line still shows its placeholder"
# Back on the first page, which is now drawn as the fill left it.
e2e_show_page "Datum en tijd" || fail "the first page did not come to the front"

# Client rectangles: the visible part of the hour field, the whole time field.
HOUR_FIELD=(250 204 20 12)
TIME_FIELD=(248 202 80 16)
time_field=$(e2e_fingerprint "${TIME_FIELD[@]}")
filled_at=$(date +%s)

# The hour field shows the hour without a leading zero: typing that text into
# the field itself must leave its picture as it was.
hour_field=$(e2e_fingerprint "${HOUR_FIELD[@]}")
shows_hour() {
    e2e_click 258 209
    e2e_key ctrl+a
    e2e_xdotool type "$1"
    e2e_key shift+Tab
    e2e_poll e2e_fingerprint_is "$hour_field" "${HOUR_FIELD[@]}"
}
shows_hour "$hour_before" || shows_hour "$hour_after" ||
    fail "the hour field does not show the hour ($hour_before)"
e2e_poll e2e_fingerprint_is "$time_field" "${TIME_FIELD[@]}" ||
    fail "the time field changed when its own hour was typed in again"

# A round trip through the pages: whatever the last activation changed is drawn.
redraw_first_page() {
    if ! e2e_show_page Tijd || ! e2e_show_page "Datum en tijd"; then
        fail "the pages do not switch any more"
    fi
}

# From here on the clock shows another second, so a refill would show.
clock_past() {
    [ "$(date +%s)" -gt "$1" ]
}
e2e_poll clock_past "$filled_at" || fail "the clock does not advance"

xmessage -geometry +10+10 -name other "another program" &
E2E_OTHER_PIDS+=($!)
other=$(e2e_xdotool search --sync --onlyvisible --classname '^other$' | head -n1) ||
    fail "the other program's window did not appear"
e2e_xdotool windowactivate --sync "$other" 2>/dev/null || fail "the other program did not become active"
e2e_xdotool windowactivate --sync "$E2E_WINDOW" 2>/dev/null || fail "the dialog did not become active again"
e2e_poll e2e_is_active || fail "the dialog was not active again after another program"
redraw_first_page
[ "$(e2e_fingerprint "${TIME_FIELD[@]}")" = "$time_field" ] ||
    fail "switching to another program and back refilled the time field"

e2e_xdotool windowminimize --sync "$E2E_WINDOW" 2>/dev/null || fail "the dialog could not be minimised"
e2e_xdotool windowactivate --sync "$E2E_WINDOW" 2>/dev/null || fail "the dialog could not be restored"
e2e_poll e2e_is_active || fail "the dialog was not active again after being restored"
redraw_first_page
[ "$(e2e_fingerprint "${TIME_FIELD[@]}")" = "$time_field" ] ||
    fail "minimising and restoring refilled the time field"

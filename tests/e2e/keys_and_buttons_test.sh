#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# Inputs that must leave the dialog open: Esc, Enter away from a push button,
# "Toepassen" clicked or pressed with Enter. Enter on a focused "OK" ends it.
# Usage: keys_and_buttons_test.sh DATUM_BINARY
source "$(dirname "$0")/harness.sh"

e2e_start "$1"
TOEPASSEN=(349 286)
page="Datum en tijd"

# Switching the page afterwards shows that the input has been dealt with; the
# program then gets its grace period to end anyway.
expect_still_open() {
    if [ "$page" = Tijd ]; then page="Datum en tijd"; else page=Tijd; fi
    if ! e2e_show_page "$page"; then
        e2e_running || fail "$1 ended the program"
        fail "the page \"$page\" did not come to the front after $1"
    fi
    e2e_expect_running "$1"
}

# The focus starts on the tabs, the first control in tab order.
e2e_key Escape
expect_still_open "Esc on the tabs"
e2e_key Return
expect_still_open "Enter on the tabs"

e2e_click "${TOEPASSEN[@]}"
expect_still_open "a click on \"Toepassen\""
e2e_click "${TOEPASSEN[@]}"
e2e_key Escape
expect_still_open "Esc on \"Toepassen\""
e2e_click "${TOEPASSEN[@]}"
e2e_key Return
expect_still_open "Enter on \"Toepassen\""

# Back over "Annuleren" to "OK", whose Enter ends the program.
e2e_click "${TOEPASSEN[@]}"
e2e_key shift+Tab shift+Tab Return
e2e_expect_exit 0 "Enter on \"OK\""

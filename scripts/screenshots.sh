#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# Makes the README's pictures of the dialog: each page of the real program on
# Xvfb under openbox, window frame included, in a Dutch locale and time zone.
# Not a test. Usage: screenshots.sh DATUM_BINARY [OUTPUT_FOLDER]
source "$(dirname "$0")/../tests/e2e/harness.sh"

output=${2:-$(cd "$E2E_HERE/../.." && pwd)/docs}
mkdir -p "$output"
export TZ=Europe/Amsterdam
E2E_LOCALE=nl_NL.UTF-8
e2e_start "$1"
# The pointer rests outside the window.
e2e_xdotool mousemove 0 0

shoot() {
    timeout 5 import -silent -frame -window "$E2E_WINDOW" -strip "$output/$1" </dev/null ||
        fail "could not take $1"
    echo "$output/$1"
}

shoot screenshot-datum-en-tijd.png
for page in Tijdzone Tijd; do
    e2e_show_page "$page" || fail "the page \"$page\" did not come to the front"
    e2e_xdotool mousemove 0 0
    shoot "screenshot-$(tr '[:upper:]' '[:lower:]' <<<"$page").png"
done

#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# Makes the README's pictures of the dialog as a native Wayland client of
# weston, sway, mutter and KWin, each with its error box up (a letter stepped in
# the hours field); Dutch locale and time zone. Each picture is the dialog's
# rectangle with a margin of the desktop, where mutter puts the box's bar. Not a test.
# Usage: screenshots_wayland_desktops.sh DATUM_BINARY [OUTPUT_FOLDER]
here=$(cd "$(dirname "$0")/../tests/e2e" && pwd)
program=$(realpath "$1")
output=$(realpath -m "${2:-$here/../../docs}")
mkdir -p "$output"
export TZ=Europe/Amsterdam E2E_LOCALE=nl_NL.UTF-8

# The error box over the dialog, then the dialog's rectangle.
picture() {
    local file="$output/screenshot-wayland-$1.png"
    wl_click 256 205
    e2e_xdotool type x
    e2e_key Up
    e2e_poll wl_bar_inactive || fail "no error box came up under $1"
    wl_pointer_aside
    # The box is drawn a moment after it takes the activity.
    sleep 1
    local margin=24
    wl_screen -crop "$((${WL_SIZE%x*} + 2 * margin))x$((${WL_SIZE#*x} + 2 * margin))+$((WL_LEFT - margin))+$((WL_TOP - margin))" \
        +repage -strip "$file" ||
        fail "could not take the picture under $1"
    echo "$file"
}

# Each picture in a scene of its own, since each harness stops what it started on exit.
(
    # shellcheck source=../tests/e2e/wayland_harness.sh
    source "$here/wayland_harness.sh"
    wl_start_compositor
    wl_launch "$program"
    picture weston
) || exit 1
for desktop in sway mutter kwin; do
    (
        # shellcheck source=../tests/e2e/wayland_desktop_harness.sh
        source "$here/wayland_desktop_harness.sh"
        wd_start "$desktop" "$program"
        wd_launch
        picture "$desktop"
    ) || exit 1
done

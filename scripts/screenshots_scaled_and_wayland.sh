#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# Makes the README's pictures of the dialog at scale 2 (Xvfb and openbox, whose
# own frame is not scaled) and as a Wayland client of weston, with the title bar
# the dialog draws itself there; Dutch locale and time zone. Not a test.
# Usage: screenshots_scaled_and_wayland.sh DATUM_BINARY [OUTPUT_FOLDER]
here=$(cd "$(dirname "$0")/../tests/e2e" && pwd)
binary=$(realpath "$1")
output=$(realpath -m "${2:-$here/../../docs}")
mkdir -p "$output"
export TZ=Europe/Amsterdam E2E_LOCALE=nl_NL.UTF-8

# Each picture in a scene of its own, since each harness stops what it started on exit.
(
    # shellcheck source=../tests/e2e/harness.sh
    source "$here/harness.sh"
    export QT_SCALE_FACTOR=2
    e2e_start_desktop 2560x1600
    e2e_launch "$binary"
    e2e_poll e2e_is_active || fail "the dialog never became the active window"
    e2e_xdotool mousemove 0 0
    # Until the fill has drawn the year the picture would show the designed one.
    sleep 1
    timeout 5 import -silent -frame -window "$E2E_WINDOW" -strip "$output/screenshot-scale-2.png" \
        </dev/null || fail "could not take the picture at scale 2"
    echo "$output/screenshot-scale-2.png"
) || exit 1
(
    # shellcheck source=../tests/e2e/wayland_harness.sh
    source "$here/wayland_harness.sh"
    wl_start_compositor
    wl_launch "$binary"
    sleep 1
    wl_screen -crop "${WL_SIZE}+$WL_LEFT+$WL_TOP" +repage -strip "$output/screenshot-wayland.png" ||
        fail "could not take the picture under Wayland"
    echo "$output/screenshot-wayland.png"
)

#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# The one way tests and benchmarks start a private X desktop: an Xvfb display
# with openbox on it, configured by openbox-rc.xml beside this file so that no
# user setting changes the outcome.
#
# As a command, it runs one program on a fresh desktop and stops the desktop
# after it, passing on the program's exit status:
#   x_session.sh [--screen WIDTHxHEIGHT] COMMAND [ARGUMENTS...]
# Sourced, it gives xsession_start SCREEN FOLDER and xsession_stop; FOLDER is an
# existing private folder for the display's files and logs.

XSESSION_HERE=$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)
XSESSION_PATIENCE=${XSESSION_PATIENCE:-10}
XSESSION_DIR=""
XSESSION_XVFB_PID=""
XSESSION_WM_PID=""

# Polls a command until it succeeds; false once the patience is up.
xsession_poll() {
    local deadline=$((SECONDS + XSESSION_PATIENCE))
    until "$@" 2>/dev/null; do
        [ $SECONDS -lt $deadline ] || return 1
        sleep 0.05
    done
}

# Xvfb writes its display number once it is up; a client then gets in.
xsession_xvfb_ready() {
    kill -0 "$XSESSION_XVFB_PID" && grep -q '[0-9]' "$XSESSION_DIR/display" &&
        xprop -display ":$(head -n1 "$XSESSION_DIR/display")" -root >/dev/null
}

xsession_wm_ready() {
    kill -0 "$XSESSION_WM_PID" && [ -e "$XSESSION_DIR/openbox-ready" ]
}

# Starts Xvfb alone and exports DISPLAY. Returns non-zero, with the reason on
# standard error, when it does not come up.
xsession_start_xvfb() {
    local screen=$1
    XSESSION_DIR=$2
    local tool
    for tool in Xvfb xprop; do
        if ! command -v "$tool" >/dev/null; then
            echo "$tool is not installed (scripts/setup.sh installs it)" >&2
            return 1
        fi
    done
    # -noreset: the server must outlive its last client, here the probe below.
    Xvfb -displayfd 3 -screen 0 "${screen}x24" -nolisten tcp -noreset 3>"$XSESSION_DIR/display" \
        >"$XSESSION_DIR/xvfb.log" 2>&1 &
    XSESSION_XVFB_PID=$!
    if ! xsession_poll xsession_xvfb_ready; then
        echo "Xvfb did not start" >&2
        return 1
    fi
    DISPLAY=":$(head -n1 "$XSESSION_DIR/display")"
    export DISPLAY
    unset WAYLAND_DISPLAY QT_QPA_PLATFORM XDG_SESSION_TYPE
}

# Starts Xvfb, then openbox on it, and exports DISPLAY. Returns non-zero, with
# the reason on standard error, when either does not come up.
xsession_start() {
    if ! command -v openbox >/dev/null; then
        echo "openbox is not installed (scripts/setup.sh installs it)" >&2
        return 1
    fi
    xsession_start_xvfb "$1" "$2" || return 1

    # A window mapped while openbox is still starting can be lost, so the
    # caller waits for the command openbox runs once it is ready.
    mkdir -p "$XSESSION_DIR/home"
    HOME="$XSESSION_DIR/home" XDG_CONFIG_HOME="$XSESSION_DIR/home" \
        XDG_CACHE_HOME="$XSESSION_DIR/home" \
        openbox --sm-disable --config-file "$XSESSION_HERE/openbox-rc.xml" \
        --startup "touch '$XSESSION_DIR/openbox-ready'" >"$XSESSION_DIR/openbox.log" 2>&1 &
    XSESSION_WM_PID=$!
    if ! xsession_poll xsession_wm_ready; then
        echo "openbox did not start: $(cat "$XSESSION_DIR/openbox.log")" >&2
        return 1
    fi
}

# Stops one process of ours: politely, then for good after two seconds.
xsession_stop_process() {
    local pid=$1
    [ -n "$pid" ] || return 0
    kill "$pid" 2>/dev/null || return 0
    local tries=0
    while kill -0 "$pid" 2>/dev/null && [ $tries -lt 40 ]; do
        sleep 0.05
        tries=$((tries + 1))
    done
    kill -KILL "$pid" 2>/dev/null || true
    wait "$pid" 2>/dev/null || true
}

xsession_stop() {
    xsession_stop_process "$XSESSION_WM_PID"
    xsession_stop_process "$XSESSION_XVFB_PID"
    XSESSION_WM_PID=""
    XSESSION_XVFB_PID=""
}

if [ "${BASH_SOURCE[0]}" = "$0" ]; then
    set -uo pipefail
    screen=1280x1024
    if [ "${1:-}" = "--screen" ]; then
        screen=$2
        shift 2
    fi
    [ $# -gt 0 ] || {
        echo "usage: x_session.sh [--screen WIDTHxHEIGHT] COMMAND [ARGUMENTS...]" >&2
        exit 2
    }
    folder=$(mktemp -d "${TMPDIR:-/tmp}/datum-x.XXXXXX")
    child=""
    # shellcheck disable=SC2317 # run by the EXIT trap; shellcheck sees no way past the last exit
    finish() {
        local status=$?
        xsession_stop_process "$child"
        xsession_stop
        rm -rf "$folder"
        exit "$status"
    }
    trap finish EXIT
    trap 'exit 130' INT
    trap 'exit 143' TERM
    xsession_start "$screen" "$folder" || exit 1
    "$@" &
    child=$!
    wait "$child"
    status=$?
    child=""
    exit $status
fi

# SPDX-License-Identifier: MIT
# shellcheck shell=bash
# Shared by the end-to-end tests: a private X display with a window manager,
# the real datum binary on it, and the few ways a user reaches the dialog.
# Source it; every helper fails the test through `fail`, and everything started
# here is stopped on exit, whatever the outcome.

set -euo pipefail

E2E_HERE=$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)
source "$E2E_HERE/../support/x_session.sh"
E2E_TITLE="Demo Eigenschappen voor Datum en tijd"
# The form's border band: the client area starts this far into the window.
E2E_BAND=8
# The screen the tests' desktop has unless a test asks for another.
E2E_SCREEN=1280x1024
# Upper bound for anything the program or the X server is waited for: only a
# failing test waits it out, and a busy machine may need much of it.
E2E_PATIENCE=20
XSESSION_PATIENCE=$E2E_PATIENCE
# The locale the program runs in; tests keep to the neutral one.
E2E_LOCALE=${E2E_LOCALE:-C.UTF-8}

E2E_TMP=""
E2E_DATUM_PID=""
E2E_OTHER_PIDS=()
E2E_WINDOW=""

fail() {
    echo "FAIL: $*" >&2
    local log
    for log in "$E2E_TMP"/*.log; do
        if [ -n "$E2E_TMP" ] && [ -s "$log" ]; then
            echo "--- $(basename "$log"):" >&2
            cat "$log" >&2
        fi
    done
    exit 1
}

e2e_stop() {
    xsession_stop_process "$1"
}

e2e_cleanup() {
    local status=$?
    local pid
    e2e_stop "$E2E_DATUM_PID"
    for pid in "${E2E_OTHER_PIDS[@]}"; do
        e2e_stop "$pid"
    done
    xsession_stop
    [ -z "$E2E_TMP" ] || rm -rf "$E2E_TMP"
    exit $status
}
trap e2e_cleanup EXIT
trap 'exit 130' INT
trap 'exit 143' TERM

e2e_require() {
    local tool
    for tool in "$@"; do
        command -v "$tool" >/dev/null || fail "$tool is not installed (scripts/setup.sh installs it)"
    done
}

# Polls a command until it succeeds; false once the patience is up.
e2e_poll() {
    xsession_poll "$@"
}

# Starts Xvfb alone. Optional argument: the screen size, WIDTHxHEIGHT.
e2e_start_xvfb() {
    local screen=${1:-$E2E_SCREEN}
    e2e_require Xvfb xdotool xwininfo xprop import convert
    E2E_TMP=$(mktemp -d "${TMPDIR:-/tmp}/datum-e2e.XXXXXX")
    xsession_start_xvfb "$screen" "$E2E_TMP" || fail "Xvfb did not start"
}

# Starts Xvfb, then openbox on it. Optional argument: the screen size, WIDTHxHEIGHT.
e2e_start_desktop() {
    local screen=${1:-$E2E_SCREEN}
    e2e_require Xvfb openbox xdotool xwininfo xprop import convert
    E2E_TMP=$(mktemp -d "${TMPDIR:-/tmp}/datum-e2e.XXXXXX")
    xsession_start "$screen" "$E2E_TMP" || fail "the test desktop did not start"
}

# xdotool, bounded: its --sync waits have no end of their own.
e2e_xdotool() {
    timeout "$E2E_PATIENCE" xdotool "$@"
}

# Starts the program, with any further arguments, and waits for its window to be mapped.
e2e_launch() {
    local binary=$1
    [ -x "$binary" ] || fail "no program at $binary"
    LC_ALL=$E2E_LOCALE "$binary" "${@:2}" >"$E2E_TMP/datum.log" 2>&1 &
    E2E_DATUM_PID=$!
    E2E_WINDOW=$(e2e_xdotool search --sync --onlyvisible --name "^$E2E_TITLE\$" |
        head -n1) || true
    [ -n "$E2E_WINDOW" ] || fail "no window titled \"$E2E_TITLE\" appeared"
}

e2e_is_active() {
    [ "$(xdotool getactivewindow)" = "$E2E_WINDOW" ]
}

# The whole scene most tests need: desktop, program, its window active.
e2e_start() {
    e2e_start_desktop "$E2E_SCREEN"
    e2e_launch "$1"
    e2e_poll e2e_is_active || fail "the dialog never became the active window"
    e2e_measure_tabs
}

e2e_running() {
    kill -0 "$E2E_DATUM_PID" 2>/dev/null
}

e2e_ended() {
    ! e2e_running
}

# What a program that should have ended is doing, and the processes it
# started (strace's program): their windows and, per thread, the state and
# the system call it waits in; with gdb at hand, every thread's stack.
e2e_still_running() {
    local pid task children child
    for pid in "$@"; do
        echo "process $pid ($(cat /proc/"$pid"/comm 2>/dev/null)), windows: $(xdotool search --pid "$pid" 2>/dev/null | tr '\n' ' ')"
        for task in /proc/"$pid"/task/*; do
            echo "  thread $(cat "$task/comm" 2>/dev/null): state $(awk '{print $3}' "$task/stat" 2>/dev/null)," \
                "waits in $(cat "$task/wchan" 2>/dev/null), system call $(cut -d' ' -f1 "$task/syscall" 2>/dev/null)"
        done
        if command -v gdb >/dev/null; then
            timeout 20 gdb -p "$pid" -batch -ex 'thread apply all bt' 2>/dev/null | grep -E '^(Thread|#)' || true
        fi
        children=$(cat /proc/"$pid"/task/*/children 2>/dev/null) || true
        for child in $children; do
            e2e_still_running "$child"
        done
    done
}

# Waits for the program to end and checks its exit status.
e2e_expect_exit() {
    local expected=$1 what=$2 status=0
    e2e_poll e2e_ended ||
        fail "$what did not end the program; $(e2e_still_running "$E2E_DATUM_PID")"
    wait "$E2E_DATUM_PID" || status=$?
    E2E_DATUM_PID=""
    [ "$status" -eq "$expected" ] || fail "$what ended the program with status $status, not $expected"
}

# After an input that must not end the program: a second of grace to end anyway.
e2e_expect_running() {
    local what=$1 until=$((${EPOCHREALTIME/./} + 1000000))
    while [ "${EPOCHREALTIME/./}" -lt $until ]; do
        e2e_running || fail "$what ended the program"
        sleep 0.05
    done
    e2e_running || fail "$what ended the program"
}

# Mouse and keyboard, in client coordinates of the form. The server takes the
# move before the click; waiting for the move (--sync) would never end when
# the pointer is already there.
e2e_click() {
    e2e_xdotool mousemove --window "$E2E_WINDOW" $((E2E_BAND + $1)) $((E2E_BAND + $2)) click 1
}

e2e_key() {
    e2e_xdotool key --clearmodifiers "$@"
}

# Reads a rectangle of the client area with ImageMagick's import; further
# arguments say what to make of it. Bounded, since import asks the user to
# pick a window by hand when the one named is gone.
e2e_grab() {
    local x=$1 y=$2 width=$3 height=$4
    shift 4
    timeout 5 import -silent -window "$E2E_WINDOW" \
        -crop "${width}x${height}+$((E2E_BAND + x))+$((E2E_BAND + y))" +repage "$@" </dev/null
}

e2e_fingerprint() {
    e2e_grab "$@" -depth 8 rgb:- | cksum
}

# The darkest pixel of a client rectangle, 0 (black) to 100 (white).
e2e_darkest() {
    e2e_grab "$@" -colorspace Gray -format '%[fx:int(100*minima)]' info:
}

e2e_has_ink() {
    [ "$(e2e_darkest "$@")" -lt 40 ]
}

e2e_fingerprint_differs() {
    local before=$1
    shift
    [ "$(e2e_fingerprint "$@")" != "$before" ]
}

e2e_fingerprint_is() {
    local want=$1
    shift
    [ "$(e2e_fingerprint "$@")" = "$want" ]
}

# The page area below the tabs, in client coordinates.
E2E_PAGE=(4 24 388 236)
E2E_TAB_X=()

# Finds the three tabs by their dark right edges, while the first page is in
# front (a tab in front widens over its neighbours' edges).
e2e_measure_tabs() {
    e2e_poll e2e_find_tabs || fail "expected three tabs, found right edges at: $(e2e_tab_edges)"
}

e2e_tab_edges() {
    e2e_grab 0 4 396 1 -depth 8 txt:- | awk -F'[,: ]+' '/#404040/ {print $1}'
}

# Until the window is painted there are no edges to find.
e2e_find_tabs() {
    local left=0 edge
    E2E_TAB_X=()
    for edge in $(e2e_tab_edges); do
        E2E_TAB_X+=($(((left + edge) / 2)))
        left=$edge
    done
    [ ${#E2E_TAB_X[@]} -eq 3 ]
}

e2e_tab_x() {
    case $1 in
    "Datum en tijd") echo "${E2E_TAB_X[0]}" ;;
    Tijdzone) echo "${E2E_TAB_X[1]}" ;;
    Tijd) echo "${E2E_TAB_X[2]}" ;;
    esac
}

# Clicks a tab and waits until the page area shows something else; false if
# it never does.
e2e_show_page() {
    local before
    before=$(e2e_fingerprint "${E2E_PAGE[@]}") || return 1
    e2e_click "$(e2e_tab_x "$1")" 9 || return 1
    e2e_poll e2e_fingerprint_differs "$before" "${E2E_PAGE[@]}"
}

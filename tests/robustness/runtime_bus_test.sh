#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# A desktop bus found only as the socket "bus" in the user's runtime folder,
# as systemd user sessions provide it without an address in the environment,
# is a bus like any other: the program talks to it (so that assistive
# technology can reach the dialog) and starts no bus of its own.
# Usage: runtime_bus_test.sh DATUM_BINARY
source "$(dirname "$0")/../e2e/harness.sh"
e2e_require strace dbus-daemon

binary=$1
[ -x "$binary" ] || fail "no program at $binary"
e2e_start_desktop

runtime="$E2E_TMP/runtime"
mkdir -m 700 "$runtime"
dbus-daemon --session --nofork --nopidfile --address="unix:path=$runtime/bus" \
    >"$E2E_TMP/bus.log" 2>&1 &
E2E_OTHER_PIDS+=($!)
e2e_poll test -S "$runtime/bus" || fail "the bus did not start"

trace="$E2E_TMP/trace"
(
    unset DBUS_SESSION_BUS_ADDRESS AT_SPI_BUS_ADDRESS
    XDG_RUNTIME_DIR="$runtime" HOME="$E2E_TMP/home" LC_ALL=C.UTF-8 \
        exec strace -f -qq -o "$trace" -e trace=connect,execve "$binary" \
        >"$E2E_TMP/datum.log" 2>&1
) &
E2E_DATUM_PID=$!
E2E_WINDOW=$(e2e_xdotool search --sync --onlyvisible --name "^$E2E_TITLE\$" | head -n1) || true
[ -n "$E2E_WINDOW" ] || fail "no window titled \"$E2E_TITLE\" appeared"
E2E_OTHER_PIDS+=("$(xdotool getwindowpid "$E2E_WINDOW")")
e2e_poll e2e_is_active || fail "the dialog never became the active window"
e2e_poll grep -q -F "sun_path=\"$runtime/bus\"" "$trace" ||
    fail "the program never connected to the bus in its runtime folder"
e2e_key alt+F4
e2e_expect_exit 0 "Alt+F4"
started=$(grep -E 'execve\(' "$trace" | grep -v -E '= -1 ' | tail -n +2 || true)
[ -z "$started" ] || fail "the program started other programs:
$started"
echo "the program used the bus at $runtime/bus"

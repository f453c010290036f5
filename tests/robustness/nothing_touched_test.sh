#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# Nothing touched: the real program, traced by strace, is used through every
# page (time fields and spin button, month, year and calendar; the time-zone
# page; the Internet-time page with its check box, server box and "Nu
# synchroniseren") and closed with "OK", with no desktop bus to be found. It
# must start no program (the bus library would start a bus of its own, where
# it is installed), leave no process behind, open no socket but the
# connection to the X display, and create, write, rename or remove no file
# outside the toolkit's cache and runtime folders.
# Usage: nothing_touched_test.sh DATUM_BINARY
source "$(dirname "$0")/../e2e/harness.sh"
e2e_require strace

binary=$1
[ -x "$binary" ] || fail "no program at $binary"
e2e_start_desktop

# Folders of its own for whatever the toolkit keeps, a home with nothing in
# it, no desktop bus, and a working folder where nothing may appear. The mark
# in its environment is inherited by every process it starts.
sandbox="$E2E_TMP/sandbox"
mkdir -p "$sandbox/home" "$sandbox/cache" "$sandbox/work"
mkdir -m 700 "$sandbox/runtime"
trace="$E2E_TMP/trace"
mark="DATUM_NOTHING_TOUCHED=$$-$RANDOM"
# As root, fontconfig would bring a stale cache of the system's font folders
# up to date, a write that depends on what ran on the machine before: there the
# program runs as an unprivileged user, as a user runs it.
as_user=()
if [ "$(id -u)" -eq 0 ]; then
    as_user=(-u nobody)
    cp "$binary" "$E2E_TMP/datum"
    binary="$E2E_TMP/datum"
    chown -R nobody:nogroup "$sandbox" "$binary"
    chmod 0755 "$E2E_TMP"
fi
(
    cd "$sandbox/work" || exit 1
    unset DBUS_SESSION_BUS_ADDRESS AT_SPI_BUS_ADDRESS
    HOME="$sandbox/home" XDG_CACHE_HOME="$sandbox/cache" XDG_RUNTIME_DIR="$sandbox/runtime" \
        XDG_CONFIG_HOME="$sandbox/home/.config" LC_ALL=C.UTF-8 \
        exec strace "${as_user[@]}" -f -qq -o "$trace" -E "$mark" -e trace='execve,execveat,%network,open,openat,creat,mkdir,mkdirat,rename,renameat,renameat2,unlink,unlinkat,rmdir,truncate,link,linkat,symlink,symlinkat,chmod,fchmodat,mknod,mknodat' \
        "$binary" >"$E2E_TMP/datum.log" 2>&1
) &
E2E_DATUM_PID=$!
E2E_WINDOW=$(timeout 30 xdotool search --sync --onlyvisible --name "^$E2E_TITLE\$" | head -n1) || true
[ -n "$E2E_WINDOW" ] || fail "no window titled \"$E2E_TITLE\" appeared"
# Stopping strace would leave the traced program running: it is stopped itself.
datum_pid=$(xdotool getwindowpid "$E2E_WINDOW")
E2E_OTHER_PIDS+=("$datum_pid")
e2e_poll e2e_is_active || fail "the dialog never became the active window"
e2e_measure_tabs

type_into() {
    e2e_click "$1" "$2"
    shift 2
    xdotool type --delay 20 "$@"
}

# "Datum en tijd": time fields with arrows and the spin button, the month box,
# the year field with its step button, a day of the calendar.
e2e_click 252 208
e2e_key Up Up Down
e2e_click 343 204
e2e_click 343 215
e2e_click 284 208
e2e_key Down
e2e_click 343 204
type_into 60 70 "me"
e2e_click 140 71
e2e_key Up Down
e2e_click 170 64
e2e_click 100 150
e2e_key Right Down

# "Tijdzone": the summer-time check box and the time-zone box.
e2e_show_page Tijdzone || fail "the page \"Tijdzone\" did not come to the front"
e2e_click 30 248
e2e_click 30 248
e2e_click 200 42
e2e_key Down

# "Tijd": the check box off and on, the server box, "Nu synchroniseren".
e2e_show_page Tijd || fail "the page \"Tijd\" did not come to the front"
e2e_click 40 48
e2e_click 40 48
type_into 150 90 "x"
e2e_key BackSpace Down
e2e_click 328 90

e2e_show_page "Datum en tijd" || fail "the first page did not come back"
e2e_running || fail "the program ended during the scripted use"
e2e_click 173 286
ended() {
    ! kill -0 "$1"
}
e2e_poll ended "$datum_pid" || fail "\"OK\" did not end the program"

# Whatever it started and still runs carries the mark; strace waits for it.
marked_processes() {
    grep -l -s -z -x -F "$mark" /proc/[0-9]*/environ | cut -d/ -f3 || true
}
survivors=$(marked_processes)
if [ -n "$survivors" ]; then
    listing=$(ps -o pid=,args= -p "${survivors//$'\n'/,}" || true)
    mapfile -t survivor_pids <<<"$survivors"
    E2E_OTHER_PIDS+=("${survivor_pids[@]}")
    fail "processes started by the program outlive it:
$listing"
fi
e2e_expect_exit 0 "\"OK\""

[ -s "$trace" ] || fail "strace wrote no trace"

# Programs: the trace begins with the program's own start and has no other.
started=$(grep -E 'exec(ve|veat)\(' "$trace" | grep -v -E '= -1 ' | tail -n +2 || true)
[ -z "$started" ] || fail "the program started other programs:
$started"

# Sockets: the X display, and a desktop or accessibility bus when there is one.
bad_sockets=$(grep -E 'socket\(' "$trace" | grep -v 'socket(AF_UNIX' || true)
[ -z "$bad_sockets" ] || fail "sockets other than local ones:
$bad_sockets"
bad_connects=$(grep -E 'connect\(' "$trace" |
    grep -v -E 'sun_path=@?"/tmp/\.X11-unix/X[0-9]+"' |
    grep -v -E 'sun_path=@?"[^"]*(bus|dbus|at-spi)[^"]*"' || true)
[ -z "$bad_connects" ] || fail "connections other than to the display or a desktop bus:
$bad_connects"
grep -q -E 'connect\(.*X11-unix' "$trace" || fail "the trace shows no display connection"

# Files: whatever is created, written, renamed or removed must lie in the
# toolkit's cache or runtime folder (or be the null device).
allowed="^($sandbox/cache|$sandbox/runtime)(/|\$)|^/dev/null\$"
writes=$(grep -E '(open|openat)\(.*O_(WRONLY|RDWR|CREAT|TRUNC)' "$trace" |
    grep -v -E '= -1 ' | grep -o -E '"[^"]*"' | head -n 1000 || true)
others=$(grep -E '(creat|mkdir|mkdirat|rename|renameat|renameat2|unlink|unlinkat|rmdir|truncate|link|linkat|symlink|symlinkat|chmod|fchmodat|mknod|mknodat)\(' "$trace" |
    grep -v -E '= -1 ' | grep -o -E '"[^"]*"' || true)
bad_files=""
while IFS= read -r path; do
    [ -n "$path" ] || continue
    path=${path#\"}
    path=${path%\"}
    case $path in
    /*) ;;
    *) path="$sandbox/work/$path" ;;
    esac
    [[ $path =~ $allowed ]] || bad_files+="$path"$'\n'
done <<<"$writes"$'\n'"$others"
[ -z "$bad_files" ] || fail "files created, written or removed outside the cache and runtime folders:
$bad_files"
echo "nothing touched: $(grep -c . "$trace") traced calls checked"

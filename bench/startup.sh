#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# Start-up benchmark: the time from starting a process to the mapping of its
# window on a private Xvfb display (with openbox as window manager), and each
# program's peak resident memory, for datum, an empty Qt Widgets window (the
# toolkit's floor), the same window with one label, and `zenity --calendar`.
# The programs are taken in turn, after one unmeasured warm-up run each.
# Then datum and the empty window again as Wayland clients of weston (headless
# backend), timed to their first frame (bench/wayland_frame_timer.py).
#
#   bench/startup.sh [runs]        (default 15 runs per program)
#
# DATUM_BUILD_DIR selects another build directory than build/ (it must exist).
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
runs=${1:-15}
build=${DATUM_BUILD_DIR:-$root/build}

"$root/scripts/setup.sh"
# zenity is only the yardstick of this benchmark, so it is installed here.
if ! command -v zenity >/dev/null; then
    as_root=()
    [ "$(id -u)" -ne 0 ] && as_root=(sudo)
    "${as_root[@]}" apt-get update -qq
    DEBIAN_FRONTEND=noninteractive "${as_root[@]}" apt-get install -y -qq --no-install-recommends zenity
fi
work=$(mktemp -d)
if [ "$build" = "$root/build" ]; then
    build_command=("$root/scripts/build.sh")
else
    build_command=(cmake --build "$build" --target datum minimal_window map_timer)
fi
if ! "${build_command[@]}" >"$work/build.log" 2>&1; then
    cat "$work/build.log" >&2
    rm -rf "$work"
    exit 1
fi

source "$root/tests/support/x_session.sh"
weston_pid=
cleanup() {
    [ -n "$weston_pid" ] && kill "$weston_pid" 2>/dev/null
    xsession_stop
    wait 2>/dev/null
    rm -rf "$work"
}
trap cleanup EXIT

xsession_start 1280x1024 "$work"

# The same environment for every program; nothing they cache outlives the run.
mkdir -m 700 "$work/runtime" "$work/cache"
export XDG_RUNTIME_DIR="$work/runtime" XDG_CACHE_HOME="$work/cache"

names=("minimal Qt window" "Qt window + label" "datum" "zenity --calendar")
commands=("$build/bench/minimal_window" "$build/bench/minimal_window --label"
          "$build/app/datum" "zenity --calendar")

measure() {
    # shellcheck disable=SC2086 # the command is split into its words on purpose
    "$build/bench/map_timer" --settle 500 -- $1
}

# Times each command with the given measure: one unmeasured warm-up run each,
# then the runs in turn; the figures of command i go to $work/PREFIX.i.
measure_all() {
    local measure=$1 prefix=$2 i run
    shift 2
    local all=("$@")
    for i in "${!all[@]}"; do
        "$measure" "${all[$i]}" >/dev/null
    done
    for run in $(seq "$runs"); do
        for i in "${!all[@]}"; do
            "$measure" "${all[$i]}" >>"$work/$prefix.$i"
        done
        printf '\r%s: %d/%d runs' "$prefix" "$run" "$runs" >&2
    done
    printf '\r' >&2
}

measure_all measure result "${commands[@]}"

median() { sort -n | awk '{v[NR] = $1} END {print (NR % 2) ? v[(NR + 1) / 2] : (v[NR / 2] + v[NR / 2 + 1]) / 2}'; }
declare -A ms cpu rss
for i in "${!commands[@]}"; do
    ms[$i]=$(cut -d' ' -f1 "$work/result.$i" | median)
    cpu[$i]=$(cut -d' ' -f2 "$work/result.$i" | median)
    rss[$i]=$(cut -d' ' -f3 "$work/result.$i" | median)
done

echo "Medians of $runs runs: wall time from start to mapped window, its ratios, the CPU"
echo "time used until then, and the peak resident memory (VmHWM, after 0.5 s shown)."
echo
echo "| program             | time (ms) | × minimal | × zenity | CPU (ms) | peak RSS (MiB) |"
echo "|---------------------|----------:|----------:|---------:|---------:|---------------:|"
for i in "${!commands[@]}"; do
    awk -v name="${names[$i]}" -v t="${ms[$i]}" -v floor="${ms[0]}" -v z="${ms[3]}" \
        -v c="${cpu[$i]}" -v kb="${rss[$i]}" \
        'BEGIN {printf "| %-19s | %9.1f | %9.2f | %8.2f | %8.1f | %14.1f |\n", name, t, t / floor, t / z, c, kb / 1024}'
done
echo
awk -v t="${ms[2]}" -v floor="${ms[0]}" -v z="${ms[3]}" -v kb="${rss[2]}" 'BEGIN {
    printf "datum vs minimal Qt window: %.2f× (target ≤ 1.10×): %s\n", t / floor, t / floor <= 1.10 ? "met" : "MISSED"
    printf "datum vs zenity --calendar: %.2f× (target ≤ 0.60×): %s\n", t / z, t / z <= 0.60 ? "met" : "MISSED"
    printf "datum peak RSS: %.1f MiB (target < 35 MiB): %s\n", kb / 1024, kb / 1024 < 35 ? "met" : "MISSED"
}'

# The same two Qt programs as Wayland clients of one compositor, timed from the
# start to the first frame they commit.
echo
mkdir -m 700 "$work/wayland"
export XDG_RUNTIME_DIR="$work/wayland" WAYLAND_DISPLAY=datum-bench
weston --backend=headless-backend.so --socket="$WAYLAND_DISPLAY" --idle-time=0 >"$work/weston.log" 2>&1 &
weston_pid=$!
for _ in $(seq 100); do
    [ -S "$XDG_RUNTIME_DIR/$WAYLAND_DISPLAY" ] && break
    sleep 0.05
done
wayland_names=("minimal Qt window" "datum")
wayland_commands=("$build/bench/minimal_window" "$build/app/datum")
frame() {
    /usr/bin/python3 "$root/bench/wayland_frame_timer.py" 500 "$1"
}
measure_all frame wayland "${wayland_commands[@]}"
echo "Under Wayland (weston, headless): medians of $runs runs, wall time from start to the"
echo "first frame committed, and the peak resident memory (VmHWM, after 0.5 s shown)."
echo
echo "| program (Wayland)   | time (ms) | × minimal | peak RSS (MiB) |"
echo "|---------------------|----------:|----------:|---------------:|"
wayland_floor=$(cut -d' ' -f1 "$work/wayland.0" | median)
for i in "${!wayland_commands[@]}"; do
    awk -v name="${wayland_names[$i]}" -v t="$(cut -d' ' -f1 "$work/wayland.$i" | median)" \
        -v floor="$wayland_floor" -v kb="$(cut -d' ' -f2 "$work/wayland.$i" | median)" \
        'BEGIN {printf "| %-19s | %9.1f | %9.2f | %14.1f |\n", name, t, t / floor, kb / 1024}'
done

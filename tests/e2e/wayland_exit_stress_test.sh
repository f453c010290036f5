#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# The program ends every time under weston, also when it shares its processor
# with a busy loop: Qt's Wayland client can leave an event thread waiting for
# ever at exit, and only a starved processor makes that likely.
# Usage: wayland_exit_stress_test.sh DATUM_BINARY [RUNS]
source "$(dirname "$0")/wayland_harness.sh"

runs=${2:-20}
# The first processor this test may use; the program and the loop share it.
cpu=$(taskset -pc $$ | sed 's/.*: *//; s/[-,].*//')

wl_start_compositor
taskset -c "$cpu" bash -c 'while :; do :; done' &
E2E_OTHER_PIDS+=($!)

for run in $(seq "$runs"); do
    wl_launch "$1" taskset -c "$cpu"
    e2e_key alt+F4
    e2e_expect_exit 0 "Alt+F4 in run $run of $runs"
done

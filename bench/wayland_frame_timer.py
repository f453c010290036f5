#!/usr/bin/python3
# SPDX-License-Identifier: MIT
"""Times a Wayland client from its start to its first frame: the first commit
of a surface with a buffer attached, as the client logs it with WAYLAND_DEBUG
(stamped with the wall clock's microseconds modulo 2^32; the log costs every
program alike). Prints the milliseconds and the peak resident memory (VmHWM, kB) after
the settle time, then stops the client. WAYLAND_DISPLAY and XDG_RUNTIME_DIR
name the compositor.

Usage: wayland_frame_timer.py SETTLE_MS program [arguments...]
"""
import os
import re
import subprocess
import sys
import threading
import time

# libwayland 1.23 writes name#id and may name the queue ({...}); 1.21 name@id.
MESSAGE = re.compile(rb"^\[ *(\d+)\.(\d+)\] +(?:\{[^}]*\} +)?-> wl_surface[@#](\d+)\.(attach|commit)\((.*)\)")


WRAP = 2 ** 32


def first_frame_ms(log, start_us):
    attached = set()
    for line in log:
        match = MESSAGE.match(line)
        if not match:
            continue
        surface = match.group(3)
        if match.group(4) == b"attach":
            if match.group(5).startswith(b"wl_buffer"):
                attached.add(surface)
        elif surface in attached:
            stamp = int(match.group(1)) * 1000 + int(match.group(2))
            return ((stamp - start_us) % WRAP) / 1000
    return None


def peak_kb(pid):
    with open("/proc/%d/status" % pid) as status:
        for line in status:
            if line.startswith("VmHWM:"):
                return int(line.split()[1])
    return 0


def main():
    settle = int(sys.argv[1]) / 1000
    env = dict(os.environ, WAYLAND_DEBUG="client", QT_QPA_PLATFORM="wayland")
    start_us = time.time_ns() // 1000 % WRAP
    client = subprocess.Popen(sys.argv[2:], env=env, stdin=subprocess.DEVNULL,
                              stdout=subprocess.DEVNULL, stderr=subprocess.PIPE)
    try:
        frame = first_frame_ms(client.stderr, start_us)
        if frame is None:
            print("wayland_frame_timer: %s showed no frame" % sys.argv[2], file=sys.stderr)
            return 1
        # The rest of the log is drained so that the client never blocks on it.
        threading.Thread(target=client.stderr.read, daemon=True).start()
        time.sleep(settle)
        print("%.2f %d" % (frame, peak_kb(client.pid)))
        return 0
    finally:
        client.terminate()
        try:
            client.wait(5)
        except subprocess.TimeoutExpired:
            client.kill()
            client.wait()


if __name__ == "__main__":
    sys.exit(main())

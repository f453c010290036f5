#!/usr/bin/python3
# SPDX-License-Identifier: MIT
"""Memory under long random input on an X desktop with a screen reader's bus.

Runs bench/memory_soak (built with the benchmarks) on X11 with Qt's AT-SPI
bridge switched on, on a private session bus with the accessibility bus and its
registry, while two clients walk the program's whole accessibility tree over
AT-SPI every few seconds, as screen readers and other assistive tools do.
Every process started here is stopped by its id at the end.

Usage, on a private X desktop:
  tests/support/x_session.sh bench/memory_soak.py build/bench/memory_soak [seconds]
"""
import os
import subprocess
import sys
import time

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, os.path.join(HERE, "..", "tests", "accessibility"))
from desktop_session import Session  # noqa: E402

WALK_PAUSE_SECONDS = 3


def walk(node, depth=0):
    """Reads what a screen reader reads of every part; returns the parts seen."""
    if node is None or depth > 20:
        return 0
    seen = 1
    try:
        node.name, node.getRoleName(), node.getState().getStates()
        node.queryComponent().getExtents(0)
        text = node.queryText()
        text.getText(0, -1)
    except Exception:
        pass
    try:
        children = list(node)
    except Exception:
        return seen
    for child in children:
        seen += walk(child, depth + 1)
    return seen


def walker(pid):
    import pyatspi
    while True:
        for app in pyatspi.Registry.getDesktop(0):
            try:
                if app is not None and app.get_process_id() == pid:
                    walk(app)
            except Exception:
                pass
        time.sleep(WALK_PAUSE_SECONDS)


def main():
    if len(sys.argv) >= 3 and sys.argv[1] == "--walk":
        walker(int(sys.argv[2]))
        return 0
    soak = os.path.abspath(sys.argv[1])
    seconds = sys.argv[2] if len(sys.argv) > 2 else "600"
    session = Session()
    try:
        if not session.env.get("DISPLAY"):
            print("no DISPLAY: run this under tests/support/x_session.sh")
            return 1
        session.start_session_bus()
        session.start_accessibility_bus()
        session.env = dict(session.env, QT_LINUX_ACCESSIBILITY_ALWAYS_ON="1",
                           QT_ACCESSIBILITY="1", QT_QPA_PLATFORM="xcb")
        app = session.start([soak, seconds])
        for _ in range(2):
            session.start(["/usr/bin/python3", os.path.abspath(__file__), "--walk",
                           str(app.pid)], stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
        return app.wait()
    finally:
        session.stop()


if __name__ == "__main__":
    sys.exit(main())

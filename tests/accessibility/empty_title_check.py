#!/usr/bin/python3
# SPDX-License-Identifier: MIT
"""The error box of a program whose file name gives an empty title, read through AT-SPI.

Started by desktop_session.py with the process id of datum, run from a file
named ".klok": the box's name is empty (not the program's file name, not the
message), and it still tells the whole message.
"""
import subprocess
import sys

import pyatspi
from gi.repository import GLib

from dialog_check import CheckFailed, Dialog, check, do_action, fresh, has_state, wait_until

MESSAGE = "'x' is not a valid integer value."


def alert_of(app):
    return next((w for w in fresh(app) if w is not None and w.getRole() == pyatspi.ROLE_ALERT),
                None)


def main():
    d = Dialog(int(sys.argv[1]))
    try:
        check(fresh(d.hours).queryComponent().grabFocus(), "the hours field takes the focus")
        wait_until(lambda: has_state(d.hours, pyatspi.STATE_FOCUSED), "the focus in the hours")
        fresh(d.hours).queryEditableText().setTextContents("x")
        subprocess.run(["xdotool", "key", "Up"], check=True, timeout=10)
        box = wait_until(lambda: alert_of(d.app), "the error box")
        check(fresh(box).name == "", "the error box is named %r, not by the empty title" % box.name)
        check(fresh(box).description == MESSAGE, "the error box tells %r" % box.description)
        texts = [a.name for a in pyatspi.findAllDescendants(
            box, lambda a: a.getRole() == pyatspi.ROLE_LABEL and a.name)]
        check(MESSAGE in texts, "the error box says %r" % texts)
        do_action(d.button("OK", box), "Press")
        wait_until(lambda: alert_of(d.app) is None, "the error box to close")
    except (CheckFailed, GLib.Error) as failure:
        print("FAILED: %s" % failure)
        return 1
    do_action(d.button("OK"), "Press")
    return 0


if __name__ == "__main__":
    sys.exit(main())

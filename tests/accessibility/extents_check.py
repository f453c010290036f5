#!/usr/bin/python3
# SPDX-License-Identifier: MIT
"""On a scaled screen, the positions the dialog reports through AT-SPI are where
its controls are drawn: a push button's extents frame its bevel on the screen,
and asking for the control at a point of the screen finds the control drawn there.

Started by desktop_session.py with the process id of datum, which runs with the
scale factor given in QT_SCALE_FACTOR.
"""
import os
import subprocess
import sys

import pyatspi
from gi.repository import GLib

from dialog_check import CheckFailed, Dialog, check, do_action, fresh, wait_until

# The classic bevel of a push button: white above and left, dark grey below and right.
WHITE = (255, 255, 255)
SHADOW = (64, 64, 64)
FACE = (212, 208, 200)


def pixel(x, y):
    out = subprocess.run(["import", "-silent", "-window", "root", "-crop", "1x1+%d+%d" % (x, y),
                          "-depth", "8", "rgb:-"], capture_output=True, timeout=10,
                         stdin=subprocess.DEVNULL, check=True).stdout
    return tuple(out[:3])


def extents(accessible):
    box = fresh(accessible).queryComponent().getExtents(pyatspi.DESKTOP_COORDS)
    return box.x, box.y, box.width, box.height


def near(x, y, colour):
    """The colour at the point or one screen pixel off it (scaling rounds either way)."""
    return any(pixel(x + dx, y + dy) == colour for dx in (-1, 0, 1) for dy in (-1, 0, 1))


def button_frames_its_bevel(d, name, design_width, design_height):
    scale = float(os.environ.get("QT_SCALE_FACTOR", "1"))
    button = d.button(name)
    x, y, width, height = wait_until(lambda: extents(button)[2] > 0 and extents(button),
                                     "the extents of " + name)
    check(abs(width - design_width * scale) <= 1 and abs(height - design_height * scale) <= 1,
          "%s is %dx%d on the screen, not %gx%g" % (name, width, height, design_width * scale,
                                                   design_height * scale))
    check(near(x, y, WHITE), "no white bevel at the top-left of %s's extents (%d,%d)" % (name, x, y))
    check(near(x + width - 1, y + height - 1, SHADOW),
          "no dark bevel at the bottom-right of %s's extents" % name)
    check(pixel(x - 2, y - 2) == FACE and pixel(x + width + 1, y + height + 1) == FACE,
          "%s's extents do not end where its bevel ends" % name)
    component = fresh(d.window).queryComponent()
    found = component.getAccessibleAtPoint(x + width // 2, y + height // 2, pyatspi.DESKTOP_COORDS)
    check(found is not None and found.name == name,
          "the control at %s's centre is %r" % (name, found.name if found else None))


def parts_stand_inside_their_control(d):
    """The library's own parts (the spin button's halves) are scaled like the rest."""
    sx, sy, sw, sh = extents(d.spin_button)
    halves = [extents(child) for child in fresh(d.spin_button)]
    check(len(halves) == 2, "the spin button has two halves")
    for hx, hy, hw, hh in halves:
        check(sx <= hx and sy <= hy and hx + hw <= sx + sw and hy + hh <= sy + sh,
              "a half of the spin button lies outside it: %s in %s" % ((hx, hy, hw, hh),
                                                                       (sx, sy, sw, sh)))
    component = fresh(d.spin_button).queryComponent()
    hx, hy, hw, hh = halves[1]
    found = component.getAccessibleAtPoint(hx + hw // 2, hy + hh // 2, pyatspi.DESKTOP_COORDS)
    check(found is not None and extents(found) == halves[1],
          "the point in the lower half finds another part")


def main():
    d = Dialog(int(sys.argv[1]))
    try:
        button_frames_its_bevel(d, "OK", 75, 20)
        button_frames_its_bevel(d, "Toepassen", 75, 20)
        parts_stand_inside_their_control(d)
    except (CheckFailed, GLib.Error) as failure:
        print("FAILED: %s" % failure)
        return 1
    do_action(d.button("OK"), "Press")
    return 0


if __name__ == "__main__":
    sys.exit(main())

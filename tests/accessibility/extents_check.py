#!/usr/bin/python3
# SPDX-License-Identifier: MIT
"""On a scaled screen, the positions the dialog reports through AT-SPI are where
its controls are drawn: a push button's extents frame its bevel on the screen,
asking for the control at a point of the screen finds the control drawn there,
and a picture's extents hold the picture, wherever the window stands: the
checks run with the window where it opens and moved to an odd screen pixel.

Started by desktop_session.py with the process id of datum, which runs with the
scale factor given in QT_SCALE_FACTOR.
"""
import os
import subprocess
import sys
import tempfile

import pyatspi
from gi.repository import GLib

from dialog_check import TITLE, CheckFailed, Dialog, check, do_action, find, fresh, wait_until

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


RESOURCES = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..", "resources")


def magick(*args):
    return subprocess.run(list(args), capture_output=True, timeout=20, text=True,
                          stdin=subprocess.DEVNULL)


def difference(grab, reference):
    """How far two pictures of one size differ, 0 (alike) to 1."""
    done = magick("compare", "-metric", "RMSE", grab, reference, "null:")
    check(done.returncode in (0, 1), "compare failed: %s" % done.stderr)
    return float(done.stderr.split("(")[1].split(")")[0])


def picture_fills_its_extents(d, name, page, picture, work):
    """The picture's drawing, read from the screen, matches its file best at the
    reported rectangle: exactly where its pixels meet the screen's one to one
    or two to one, and better than one screen pixel off in any direction where
    it is filtered (other scales)."""
    scale = float(os.environ.get("QT_SCALE_FACTOR", "1"))
    do_action(find(d.window, pyatspi.ROLE_PAGE_TAB, page), "Press")
    image = find(d.window, pyatspi.ROLE_IMAGE, name)
    x, y, width, height = wait_until(lambda: extents(image)[2] > 0 and extents(image),
                                     "the extents of " + name)
    # The part of the picture the control shows: its top-left corner.
    source = (os.path.join(RESOURCES, picture + ".bmp") if scale == 1
              else os.path.join(RESOURCES, picture + "@2x.png"))
    part = (round(width / scale), round(height / scale)) if scale == 1 else \
        (round(2 * width / scale), round(2 * height / scale))
    reference = os.path.join(work, "reference.png")
    magick("convert", source, "-crop", "%dx%d+0+0" % part, "+repage", "-resize",
           "%dx%d!" % (width, height), reference)
    found = {}
    for dx in (-1, 0, 1):
        for dy in (-1, 0, 1):
            grab = os.path.join(work, "grab.png")
            magick("import", "-silent", "-window", "root", "-crop",
                   "%dx%d+%d+%d" % (width, height, x + dx, y + dy), "+repage", grab)
            found[(dx, dy)] = difference(grab, reference)
    best = min(found, key=found.get)
    check(best == (0, 0), "%s matches its picture best %s screen pixels off its extents %s: %s"
          % (name, best, (x, y, width, height), found))
    if scale in (1, 2):
        check(found[(0, 0)] == 0, "%s differs from its picture at its extents by %g"
              % (name, found[(0, 0)]))


def window_id():
    out = subprocess.run(["xdotool", "search", "--onlyvisible", "--name", "^%s$" % TITLE],
                         capture_output=True, text=True, timeout=10).stdout.split()
    check(out, "no window titled %r" % TITLE)
    return out[0]


def client_position(window):
    info = subprocess.run(["xwininfo", "-id", window], capture_output=True, text=True,
                          timeout=10).stdout
    x = int(info.split("Absolute upper-left X:")[1].split()[0])
    y = int(info.split("Absolute upper-left Y:")[1].split()[0])
    return x, y


def move_to_odd_pixels():
    """Moves the window away until its client area starts at an odd screen pixel
    both ways (the window manager may add its frame to the place asked for)."""
    window = window_id()
    start = client_position(window)
    x, y = start
    for _ in range(4):
        if x % 2 and y % 2 and (x, y) != start:
            return
        shift = 0 if (x, y) != start else 100
        subprocess.run(["xdotool", "windowmove", "--relative", window,
                        str(shift + 1 - x % 2), str(shift + 1 - y % 2)], timeout=10, check=True)
        before = (x, y)
        wait_until(lambda: client_position(window) != before, "the window to move")
        x, y = client_position(window)
    check(False, "the window stands at %s, not at odd pixels" % ((x, y),))


def check_where_it_stands(d, work):
    button_frames_its_bevel(d, "OK", 75, 20)
    button_frames_its_bevel(d, "Toepassen", 75, 20)
    parts_stand_inside_their_control(d)
    picture_fills_its_extents(d, "klok", "Datum en tijd", "clock_face", work)
    picture_fills_its_extents(d, "wereldkaart", "Tijdzone", "world_map", work)
    do_action(find(d.window, pyatspi.ROLE_PAGE_TAB, "Datum en tijd"), "Press")


def main():
    d = Dialog(int(sys.argv[1]))
    try:
        with tempfile.TemporaryDirectory() as work:
            check_where_it_stands(d, work)
            move_to_odd_pixels()
            check_where_it_stands(d, work)
    except (CheckFailed, GLib.Error) as failure:
        print("FAILED: %s" % failure)
        return 1
    do_action(d.button("OK"), "Press")
    return 0


if __name__ == "__main__":
    sys.exit(main())

#!/usr/bin/env python3
# SPDX-License-Identifier: MIT
"""Writes resources/world_map.bmp, the world map of the "Tijdzone" page, and world_map@2x.png,
the same map drawn at twice the resolution for screens of scale 2.

The coastlines are the low-resolution GSHHG shorelines, rasterised by GMT's grdlandmask
(Debian packages gmt and gmt-gshhg-low). The land mask is sampled onto a Miller cylindrical
projection: it enlarges high latitudes, so Greenland and the Canadian Arctic islands are large,
yet still reaches past 80 degrees north. Each map pixel is land when at least half of the mask
cells inside it are land, which keeps the picture to two flat colours with no anti-aliasing.
At scale 2 the same projection, placed as at scale 1, is sampled at pixels half as large.

Usage: generate_world_map.py [output.bmp]  (the @2x file is written beside it)
"""

import array
import math
import os
import subprocess
import sys
import tempfile

from imaging import Canvas, bmp_bytes, canvas_png_bytes, double_resolution_name, write_file

CANVAS_WIDTH, CANVAS_HEIGHT = 675, 506
MAP_WIDTH, MAP_HEIGHT = 353, 184

LIGHT_GREY = (172, 168, 153)
DARK_GREY = (113, 111, 100)
LAND = (0, 127, 0)
SEA = (0, 0, 127)

FIRST_MAP_ROW = 2  # rows 0 and 1 are the two grey lines along the top
SOUTHERN_TIP_ROW = 178  # Cape Horn's last row; the rows below it are open sea

# The map starts in the Pacific, so the Americas are on the left and New Zealand on the right.
WEST_LONGITUDE = -170.0
EAST_LONGITUDE = 190.0
PIXELS_PER_RADIAN = MAP_WIDTH / (2 * math.pi)

# The mask extends a little beyond what the map can show, and stops short of Antarctica:
# below Cape Horn only open sea is wanted.
MASK_SOUTH, MASK_NORTH = -58.0, 88.0
MASK_STEP = 0.1
LAND_SHARE = 0.5


def miller_y(latitude):
    return 1.25 * math.log(math.tan(math.pi / 4 + 0.4 * math.radians(latitude)))


def miller_latitude(y):
    return math.degrees((math.atan(math.exp(y / 1.25)) - math.pi / 4) / 0.4)


def land_mask():
    """The GSHHG land mask as rows (north first) of 0/1 bytes, one cell per MASK_STEP degrees."""
    with tempfile.TemporaryDirectory() as work:
        grid = os.path.join(work, "mask.nc")
        region = f"-R{WEST_LONGITUDE:g}/{EAST_LONGITUDE:g}/{MASK_SOUTH:g}/{MASK_NORTH:g}"
        # -Dl: low-resolution shorelines; -N: ocean, land, lake, island-in-lake, pond.
        # GMT runs in the temporary folder, where it also leaves its history file.
        subprocess.run(["gmt", "grdlandmask", region, f"-I{MASK_STEP:g}", "-r", "-Dl",
                        "-N0/1/0/1/0", f"-G{grid}"], check=True, cwd=work)
        values = subprocess.run(["gmt", "grd2xyz", grid, "-ZTLc"], check=True, cwd=work,
                                stdout=subprocess.PIPE).stdout
    columns = round((EAST_LONGITUDE - WEST_LONGITUDE) / MASK_STEP)
    assert len(values) % columns == 0
    return [values[i:i + columns] for i in range(0, len(values), columns)]


def running_sums(mask):
    """Per mask row, the number of land cells left of each column, for fast box counts."""
    sums = []
    for row in mask:
        total = 0
        line = array.array("I", [0])
        for cell in row:
            total += cell
            line.append(total)
        sums.append(line)
    return sums


def cell_span(start, end, origin, step, count):
    """The cell indices whose centres lie in [start, end), cells counted from origin by step."""
    first = max(0, math.ceil((start - origin) / step - 0.5))
    last = min(count, math.ceil((end - origin) / step - 0.5))
    return first, last


def land_pixels(sums, equator_row, scale=1):
    """The set of (x, y) canvas pixels that are land, with the equator at equator_row.

    At `scale` the canvas has that many pixels for each pixel of the map at scale 1, and
    equator_row counts pixels at scale 1.
    """
    mask_rows, mask_columns = len(sums), len(sums[0]) - 1
    width = MAP_WIDTH * scale
    pixels_per_radian = PIXELS_PER_RADIAN * scale
    column_spans = [
        cell_span(x * 360 / width, (x + 1) * 360 / width, 0, MASK_STEP, mask_columns)
        for x in range(width)]
    land = set()
    for y in range(FIRST_MAP_ROW * scale, MAP_HEIGHT * scale):
        north = miller_latitude((equator_row * scale - y) / pixels_per_radian)
        south = miller_latitude((equator_row * scale - y - 1) / pixels_per_radian)
        # Mask rows run from the north edge downwards.
        first, last = cell_span(MASK_NORTH - north, MASK_NORTH - south, 0, MASK_STEP, mask_rows)
        if first >= last:
            continue
        for x, (left, right) in enumerate(column_spans):
            cells = (last - first) * (right - left)
            count = sum(sums[j][right] - sums[j][left] for j in range(first, last))
            if cells and count >= LAND_SHARE * cells:
                land.add((x, y))
    return land


def place_map(sums):
    """Chooses the equator row that puts the southern tip of South America on its row.

    Returns the equator row and the land pixels at scale 1.
    The equator is moved up in quarter-pixel steps from a start where the tip lies below the
    map, and the first position that lifts it to SOUTHERN_TIP_ROW is kept.
    """
    equator_row = SOUTHERN_TIP_ROW + miller_y(-56.0) * PIXELS_PER_RADIAN + 4
    for _ in range(64):
        land = land_pixels(sums, equator_row)
        if max(y for _, y in land) == SOUTHERN_TIP_ROW:
            return equator_row, land
        equator_row -= 0.25
    sys.exit("could not place the southern tip on its row")


def draw(land, scale=1):
    canvas = Canvas(CANVAS_WIDTH * scale, CANVAS_HEIGHT * scale)
    for x in range(MAP_WIDTH * scale):
        for y in range(scale):
            canvas.put(x, y, LIGHT_GREY)
            canvas.put(x, scale + y, DARK_GREY)
        for y in range(FIRST_MAP_ROW * scale, MAP_HEIGHT * scale):
            canvas.put(x, y, LAND if (x, y) in land else SEA)
    return canvas


def main():
    output = sys.argv[1] if len(sys.argv) > 1 else os.path.join(
        os.path.dirname(os.path.abspath(__file__)), "..", "world_map.bmp")
    sums = running_sums(land_mask())
    equator_row, land = place_map(sums)
    canvas = draw(land)
    assert canvas.colours_in(MAP_WIDTH, MAP_HEIGHT) == {LIGHT_GREY, DARK_GREY, LAND, SEA}
    write_file(output, bmp_bytes(canvas, 24))

    fine_land = land_pixels(sums, equator_row, 2)
    # The finer pixels follow the coast more closely, so the tip may reach a fine row lower,
    # but not further.
    tip = max(y for _, y in fine_land)
    if not 2 * SOUTHERN_TIP_ROW <= tip <= 2 * SOUTHERN_TIP_ROW + 2:
        sys.exit(f"the map at scale 2 ends on row {tip}, not near the map at scale 1's tip")
    fine = draw(fine_land, 2)
    assert fine.colours_in(MAP_WIDTH * 2, MAP_HEIGHT * 2) == {LIGHT_GREY, DARK_GREY, LAND, SEA}
    write_file(double_resolution_name(output), canvas_png_bytes(fine))


if __name__ == "__main__":
    main()

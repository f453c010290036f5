#!/usr/bin/env python3
# SPDX-License-Identifier: MIT
"""Writes resources/spin_up.bmp and resources/spin_down.bmp, the arrows of the spin button.

Each is a 9 x 6, 32-bit bitmap: a black triangle seven pixels wide and four high on olive.
The spin button takes the bottom-left pixel's colour as transparent, so the olive margin
around the triangle must stay unbroken.

Usage: generate_spin_glyphs.py [output directory]
"""

import os
import sys

from imaging import Canvas, bmp_bytes, write_file

WIDTH, HEIGHT = 9, 6
OLIVE = (128, 128, 0)
BLACK = (0, 0, 0)

# Black columns per row, top row first, as (first, last) or None for an all-olive row.
UP_ROWS = (None, (4, 4), (3, 5), (2, 6), (1, 7), None)
DOWN_ROWS = (None, (1, 7), (2, 6), (3, 5), (4, 4), None)


def glyph(rows):
    canvas = Canvas(WIDTH, HEIGHT, OLIVE)
    for y, span in enumerate(rows):
        if span:
            for x in range(span[0], span[1] + 1):
                canvas.put(x, y, BLACK)
    return canvas


def main():
    directory = sys.argv[1] if len(sys.argv) > 1 else os.path.join(
        os.path.dirname(os.path.abspath(__file__)), "..")
    write_file(os.path.join(directory, "spin_up.bmp"), bmp_bytes(glyph(UP_ROWS), 32))
    write_file(os.path.join(directory, "spin_down.bmp"), bmp_bytes(glyph(DOWN_ROWS), 32))


if __name__ == "__main__":
    main()

#!/usr/bin/env python3
# SPDX-License-Identifier: MIT
"""Writes resources/spin_up.bmp and resources/spin_down.bmp, the arrows of the spin button,
and spin_up@2x.png and spin_down@2x.png, the same arrows drawn for screens of scale 2.

Each is a black triangle seven pixels wide and four high on olive, in a 9 x 6 bitmap (32-bit)
at scale 1 and in an 18 x 12 picture at scale 2. A pixel is black when the triangle covers at
least half of it, which at scale 1 gives the stepped arrow of one, three, five and seven
pixels. The spin button takes the bottom-left pixel's colour as transparent, so the olive
margin around the triangle must stay unbroken.

Usage: generate_spin_glyphs.py [output directory]
"""

import os
import sys

from imaging import Canvas, bmp_bytes, canvas_png_bytes, write_file

WIDTH, HEIGHT = 9, 6
OLIVE = (128, 128, 0)
BLACK = (0, 0, 0)

# The triangles in glyph pixels at scale 1, with y growing downwards: apex, then base.
UP = ((4.5, 1), (1, 5), (8, 5))
DOWN = ((4.5, 5), (1, 1), (8, 1))
SAMPLES = 16  # per axis and pixel, enough to tell a half-covered pixel


def inside(point, triangle):
    (x, y), corners = point, triangle
    signs = []
    for (x1, y1), (x2, y2) in zip(corners, corners[1:] + corners[:1]):
        signs.append((x2 - x1) * (y - y1) - (y2 - y1) * (x - x1) > 0)
    return all(signs) or not any(signs)


def glyph(triangle, scale):
    corners = tuple((x * scale, y * scale) for x, y in triangle)
    canvas = Canvas(WIDTH * scale, HEIGHT * scale, OLIVE)
    for y in range(canvas.height):
        for x in range(canvas.width):
            hits = sum(inside((x + (i + 0.5) / SAMPLES, y + (j + 0.5) / SAMPLES), corners)
                       for i in range(SAMPLES) for j in range(SAMPLES))
            if 2 * hits >= SAMPLES * SAMPLES:
                canvas.put(x, y, BLACK)
    return canvas


def main():
    directory = sys.argv[1] if len(sys.argv) > 1 else os.path.join(
        os.path.dirname(os.path.abspath(__file__)), "..")
    for name, triangle in (("spin_up", UP), ("spin_down", DOWN)):
        write_file(os.path.join(directory, name + ".bmp"), bmp_bytes(glyph(triangle, 1), 32))
        write_file(os.path.join(directory, name + "@2x.png"),
                   canvas_png_bytes(glyph(triangle, 2)))


if __name__ == "__main__":
    main()

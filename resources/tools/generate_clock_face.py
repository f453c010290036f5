#!/usr/bin/env python3
# SPDX-License-Identifier: MIT
"""Writes resources/clock_face.bmp, the clock face of the "Datum en tijd" page, and
clock_face@2x.png, the same face drawn at twice the resolution for screens of scale 2.

The face stands still at about a quarter past eleven. It is drawn in the top-left 139 x 143
pixels of a white 675 x 506 canvas: a faint vertical gradient, 60 marks on a circle, and three
hands from the centre. The hands are anti-aliased with a fixed number of coverage levels,
blended against one paper colour rather than the gradient beneath, so that the palette stays
small and exact: the drawing uses 70 colours, and the script refuses to write anything else.

At scale 2 the same geometry is drawn on a canvas twice as wide and high: the hands' outlines
are sampled at the finer pixels, and the studs and dots have patterns of their own.

Usage: generate_clock_face.py [output.bmp]  (the @2x file is written beside it)
"""

import math
import os
import sys

from imaging import Canvas, bmp_bytes, canvas_png_bytes, double_resolution_name, write_file

CANVAS_WIDTH, CANVAS_HEIGHT = 675, 506
FACE_WIDTH, FACE_HEIGHT = 139, 143
EXPECTED_COLOURS = 70

TOP_COLOUR = (252, 251, 254)
BOTTOM_COLOUR = (247, 247, 245)
PAPER = (250, 249, 250)  # what anti-aliased edges blend with: the gradient's middle

CYAN = (0, 255, 255)
TEAL = (0, 128, 128)
BLACK = (0, 0, 0)
LIGHT = (236, 233, 216)
GREY = (172, 168, 153)
SECOND_HAND = BLACK  # thin and dark; black keeps the palette at 70

# Geometry in continuous coordinates: pixel (x, y) covers [x, x + 1) x [y, y + 1).
CENTRE = (68.5, 71.5)  # the middle of pixel (68, 71)
MARK_RADIUS = 62
SUPERSAMPLING = 8  # samples per axis: 64 per pixel, finer than the coverage levels
COVERAGE_LEVELS = 14  # partial coverages between none and full; chosen so the face has 70 colours
SHADOW_OFFSET = (2, 2)

# A hand is a kite: a short tail behind the centre, its widest point a little ahead of it,
# and a sharp tip.
HOUR_HAND = dict(angle=335, length=37, tail=7, waist=8, half_width=3.4)
MINUTE_HAND = dict(angle=90, length=46, tail=7, waist=9, half_width=3.0)
SECOND_HAND_SHAPE = dict(angle=90, length=50, tail=9, half_width=0.5)
HUB_RADIUS = 2.2

# An hour stud per scale, lit from the top left like a raised button: 4 x 4 at scale 1.
STUDS = {
    1: ("LLLT",
        "LCCK",
        "LCTK",
        "TKKK"),
    2: ("LLLLLLLT",
        "LLLLLLTK",
        "LLCCCCKK",
        "LLCCCCKK",
        "LLCCCTKK",
        "LLCCTTKK",
        "LTKKKKKK",
        "TKKKKKKK"),
}
# A minute dot per scale, as the pixels it covers from its top-left corner: three pixels at
# scale 1, a round dot of the same area at scale 2.
DOTS = {
    1: ((0, 0), (1, 0), (0, 1)),
    2: ((1, 0), (2, 0), (0, 1), (1, 1), (2, 1), (3, 1), (0, 2), (1, 2), (2, 2), (3, 2),
        (1, 3), (2, 3)),
}
STUD_COLOURS = {"L": LIGHT, "C": CYAN, "T": TEAL, "K": BLACK}


def direction(angle):
    """Unit vector for an angle in degrees clockwise from 12 o'clock (y grows downwards)."""
    radians = math.radians(angle)
    return math.sin(radians), -math.cos(radians)


def along(origin, unit, distance, normal=(0.0, 0.0), offset=0.0):
    return (origin[0] + unit[0] * distance + normal[0] * offset,
            origin[1] + unit[1] * distance + normal[1] * offset)


def gradient_colour(y, height):
    t = y / (height - 1)
    return tuple(round(a + (b - a) * t) for a, b in zip(TOP_COLOUR, BOTTOM_COLOUR))


def inside_polygon(point, polygon):
    x, y = point
    inside = False
    for (x1, y1), (x2, y2) in zip(polygon, polygon[1:] + polygon[:1]):
        if (y1 > y) != (y2 > y) and x < x1 + (y - y1) * (x2 - x1) / (y2 - y1):
            inside = not inside
    return inside


def coverage(polygon):
    """Quantised coverage of each pixel the polygon touches: {(x, y): level}, level 1..LEVELS+1."""
    xs = [p[0] for p in polygon]
    ys = [p[1] for p in polygon]
    samples = SUPERSAMPLING * SUPERSAMPLING
    result = {}
    for y in range(math.floor(min(ys)), math.ceil(max(ys))):
        for x in range(math.floor(min(xs)), math.ceil(max(xs))):
            hits = sum(inside_polygon((x + (i + 0.5) / SUPERSAMPLING,
                                       y + (j + 0.5) / SUPERSAMPLING), polygon)
                       for i in range(SUPERSAMPLING) for j in range(SUPERSAMPLING))
            level = round(hits * (COVERAGE_LEVELS + 1) / samples)
            if level:
                result[(x, y)] = level
    return result


def scaled(polygon, scale):
    """A polygon drawn in scale-1 coordinates, in the pixels of a canvas at `scale`."""
    return [(x * scale, y * scale) for x, y in polygon]


def kite(angle, length, tail, waist, half_width):
    unit = direction(angle)
    normal = (-unit[1], unit[0])
    return [along(CENTRE, unit, -tail), along(CENTRE, unit, waist, normal, half_width),
            along(CENTRE, unit, length), along(CENTRE, unit, waist, normal, -half_width)]


def bar(angle, length, tail, half_width):
    unit = direction(angle)
    normal = (-unit[1], unit[0])
    return [along(CENTRE, unit, -tail, normal, half_width),
            along(CENTRE, unit, length, normal, half_width),
            along(CENTRE, unit, length, normal, -half_width),
            along(CENTRE, unit, -tail, normal, -half_width)]


def disc(radius, corners=24):
    return [along(CENTRE, direction(360 * i / corners), radius) for i in range(corners)]


def shifted(polygon, offset):
    return [(x + offset[0], y + offset[1]) for x, y in polygon]


def blend(colour, under, level):
    share = level / (COVERAGE_LEVELS + 1)
    return tuple(round(c * share + u * (1 - share)) for c, u in zip(colour, under))


class Face:
    """The drawing, with None for paper that the gradient fills in at the end.

    Each pixel also remembers the solid colour it mostly shows, so that a later edge is
    blended with that solid colour rather than with an earlier blend: every colour of the face
    is then one of a few solid colours or a mix of two of them at one of the coverage levels.
    """

    def __init__(self, scale):
        self.scale = scale
        self.width, self.height = FACE_WIDTH * scale, FACE_HEIGHT * scale
        self.pixels = [[None] * self.width for _ in range(self.height)]
        self.solid = [[None] * self.width for _ in range(self.height)]

    def put(self, x, y, colour):
        self.pixels[y][x] = self.solid[y][x] = colour

    def paint(self, polygon, colour):
        full = COVERAGE_LEVELS + 1
        for (x, y), level in coverage(scaled(polygon, self.scale)).items():
            under = self.solid[y][x]
            if level == full:
                self.put(x, y, colour)
                continue
            self.pixels[y][x] = blend(colour, under or PAPER, level)
            if 2 * level >= full:
                self.solid[y][x] = colour

    def onto(self, canvas):
        for y, row in enumerate(self.pixels):
            for x, colour in enumerate(row):
                canvas.put(x, y, colour or gradient_colour(y, self.height))


def draw_marks(face):
    scale = face.scale
    stud = STUDS[scale]
    for minute in range(60):
        x, y = along(CENTRE, direction(minute * 6), MARK_RADIUS)
        if minute % 5:
            # The dot starts at the pixel under the point.
            left, top = math.floor(x) * scale, math.floor(y) * scale
            for dx, dy in DOTS[scale]:
                face.put(left + dx, top + dy, GREY)
        else:
            half = len(stud) / 2
            left, top = round(x * scale - half), round(y * scale - half)
            for dy, line in enumerate(stud):
                for dx, key in enumerate(line):
                    face.put(left + dx, top + dy, STUD_COLOURS[key])


def draw_hands(face):
    hour, minute = kite(**HOUR_HAND), kite(**MINUTE_HAND)
    face.paint(shifted(hour, SHADOW_OFFSET), GREY)
    face.paint(shifted(minute, SHADOW_OFFSET), GREY)
    face.paint(hour, TEAL)
    face.paint(minute, TEAL)
    face.paint(bar(**SECOND_HAND_SHAPE), SECOND_HAND)
    face.paint(disc(HUB_RADIUS), SECOND_HAND)


def draw(scale):
    face = Face(scale)
    draw_marks(face)
    draw_hands(face)
    canvas = Canvas(CANVAS_WIDTH * scale, CANVAS_HEIGHT * scale)
    face.onto(canvas)
    return canvas


def main():
    output = sys.argv[1] if len(sys.argv) > 1 else os.path.join(
        os.path.dirname(os.path.abspath(__file__)), "..", "clock_face.bmp")
    canvas = draw(1)
    colours = len(canvas.colours_in(FACE_WIDTH, FACE_HEIGHT))
    if colours != EXPECTED_COLOURS:
        sys.exit(f"the face uses {colours} colours, not {EXPECTED_COLOURS}")
    write_file(output, bmp_bytes(canvas, 24))
    write_file(double_resolution_name(output), canvas_png_bytes(draw(2)))


if __name__ == "__main__":
    main()

#!/usr/bin/env python3
# SPDX-License-Identifier: MIT
"""Writes resources/datum.ico and the PNG icons in resources/icons/.

The icon is a calendar sheet: a grey frame with a black shadow, a dark-blue title bar along
the top left, white day cells on light grey, and one day ringed in dark red. It is drawn in the
standard 16-colour palette, as a 32 x 32 and a 16 x 16 image with a transparency mask; the ICO
holds the larger image first. The PNG files carry the same pixels for desktops, and the same
two designs drawn at scale 2 (the 32 x 32 design as a 64 x 64 image, the 16 x 16 one as 32 x 32)
and the larger at 128 and 256 pixels for software centres. At those scales the cells and the
title bar grow with the scale while the lines stay thin, so the sheet is drawn, not enlarged.

Usage: generate_icon.py [resources directory]
"""

import os
import struct
import sys

from imaging import png_bytes, write_file

# The standard 16-colour VGA palette in its Windows order.
PALETTE = (
    (0, 0, 0), (128, 0, 0), (0, 128, 0), (128, 128, 0),
    (0, 0, 128), (128, 0, 128), (0, 128, 128), (192, 192, 192),
    (128, 128, 128), (255, 0, 0), (0, 255, 0), (255, 255, 0),
    (0, 0, 255), (255, 0, 255), (0, 255, 255), (255, 255, 255),
)

# Palette index per letter; "." is transparent.
INK = {"k": 0, "r": 1, "n": 4, "s": 7, "g": 8, "w": 15}
TRANSPARENT = "."

# The two designs, in pixels at scale 1 (x to the right, y down). The sheet's frame, the lines
# between the day cells and the ring are lines one pixel thick at scale 1.
LARGE = dict(
    size=32,
    sheet=(0, 2, 31, 28),  # left, top, width, height, frame included
    title=(8, 22),  # the line below the title bar, and where its dark blue ends
    captions=(5, ((3, 6), (7, 11))),  # a row of short white strokes: the caption's words
    columns=(2, 3, 7),  # first day cell's column, cell width, number of cells across
    rows=(9, 3, 5),  # the same down
    ringed=(3, 2),  # column and row of the ringed day
)
SMALL = dict(
    size=16,
    sheet=(0, 1, 15, 14),
    title=(4, 10),
    captions=(0, ()),
    columns=(2, 2, 4),
    rows=(5, 2, 3),
    ringed=(2, 1),
)


def sheet(design, scale):
    """The design drawn at `scale` as rows of letters: (design size x scale) pixels square.

    Each pixel at scale 1 becomes scale x scale pixels, but lines stay thin: half of that,
    at least one pixel, placed in the middle of their pixel's square; the day cells and the
    title bar fill what the lines leave.
    """
    thickness = max(1, scale // 2)
    inset = (scale - thickness) // 2
    size = design["size"] * scale
    art = [["."] * size for _ in range(size)]

    def line(unit):
        """Where the line drawn on pixel `unit` at scale 1 starts."""
        return unit * scale + inset

    def fill(letter, left, top, right, bottom):
        for y in range(top, bottom):
            art[y][left:right] = [letter] * (right - left)

    def outline(letter, left, top, right, bottom):
        """A rectangle of lines on the pixels left..right and top..bottom at scale 1."""
        far_x, far_y = line(right) + thickness, line(bottom) + thickness
        fill(letter, line(left), line(top), far_x, line(top) + thickness)
        fill(letter, line(left), line(bottom), far_x, far_y)
        fill(letter, line(left), line(top), line(left) + thickness, far_y)
        fill(letter, line(right), line(top), line(right) + thickness, far_y)

    left, top, width, height = design["sheet"]
    right, bottom = left + width - 1, top + height - 1
    # The shadow is the sheet moved by a line's thickness down and right, behind it.
    fill("k", line(left) + thickness, line(top) + thickness, line(right) + 2 * thickness,
         line(bottom) + 2 * thickness)
    fill("s", line(left), line(top), line(right) + thickness, line(bottom) + thickness)
    outline("g", left, top, right, bottom)
    title_line, title_end = design["title"]
    fill("n", line(left) + thickness, line(top) + thickness, line(title_end), line(title_line))
    caption_row, words = design["captions"]
    for first, end in words:
        fill("w", line(first), line(caption_row), line(end - 1) + thickness,
             line(caption_row) + thickness)
    first_column, cell_width, across = design["columns"]
    first_row, cell_height, down = design["rows"]
    for i in range(across):
        for j in range(down):
            x, y = first_column + i * (cell_width + 1), first_row + j * (cell_height + 1)
            fill("w", line(x - 1) + thickness, line(y - 1) + thickness, line(x + cell_width),
                 line(y + cell_height))
    column, row = design["ringed"]
    x, y = first_column + column * (cell_width + 1), first_row + row * (cell_height + 1)
    outline("r", x - 1, y - 1, x + cell_width, y + cell_height)
    return ["".join(line) for line in art]


def and_mask_rows(art):
    """The 1-bit mask, bottom row first: 1 where the image is transparent."""
    stride = ((len(art[0]) + 31) // 32) * 4
    rows = []
    for line in reversed(art):
        bits = "".join("1" if letter == TRANSPARENT else "0" for letter in line)
        rows.append(int(bits.ljust(8 * stride, "0"), 2).to_bytes(stride, "big"))
    return b"".join(rows)


def xor_rows(art):
    """The 4-bit pixels, bottom row first, two to a byte with the left pixel high."""
    rows = []
    for line in reversed(art):
        indices = [INK.get(letter, 0) for letter in line]
        row = bytes((a << 4) | b for a, b in zip(indices[0::2], indices[1::2]))
        rows.append(row.ljust((len(row) + 3) & ~3, b"\0"))
    return b"".join(rows)


def icon_image(art):
    """One icon image: BITMAPINFOHEADER of double height, palette, XOR pixels, AND mask."""
    size = len(art)
    pixels, mask = xor_rows(art), and_mask_rows(art)
    header = struct.pack("<IiiHHIIiiII", 40, size, 2 * size, 1, 4, 0, len(pixels) + len(mask),
                         0, 0, 0, 0)
    palette = b"".join(bytes((b, g, r, 0)) for r, g, b in PALETTE)
    return header + palette + pixels + mask


def ico_bytes(arts):
    images = [icon_image(art) for art in arts]
    directory = struct.pack("<HHH", 0, 1, len(images))
    offset = len(directory) + 16 * len(images)
    entries = b""
    for art, image in zip(arts, images):
        entries += struct.pack("<BBBBHHII", len(art), len(art), 16, 0, 1, 4, len(image), offset)
        offset += len(image)
    return directory + entries + b"".join(images)


def rgba_rows(art):
    return [[(0, 0, 0, 0) if letter == TRANSPARENT else PALETTE[INK[letter]] + (255,)
             for letter in line] for line in art]


def main():
    directory = sys.argv[1] if len(sys.argv) > 1 else os.path.join(
        os.path.dirname(os.path.abspath(__file__)), "..")
    write_file(os.path.join(directory, "datum.ico"), ico_bytes([sheet(LARGE, 1), sheet(SMALL, 1)]))
    icons = os.path.join(directory, "icons")
    os.makedirs(icons, exist_ok=True)
    for name, design, scale in (("datum-16.png", SMALL, 1), ("datum-16@2x.png", SMALL, 2),
                                ("datum-32.png", LARGE, 1), ("datum-64.png", LARGE, 2),
                                ("datum-128.png", LARGE, 4), ("datum-256.png", LARGE, 8)):
        write_file(os.path.join(icons, name), png_bytes(rgba_rows(sheet(design, scale))))


if __name__ == "__main__":
    main()

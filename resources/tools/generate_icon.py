#!/usr/bin/env python3
# SPDX-License-Identifier: MIT
"""Writes resources/datum.ico and the PNG icons in resources/icons/.

The icon is a calendar sheet: a grey frame with a black shadow, a dark-blue title bar along
the top left, white day cells on light grey, and one day ringed in dark red. It is drawn in the
standard 16-colour palette, as a 32 x 32 and a 16 x 16 image with a transparency mask; the ICO
holds the larger image first. The PNG files carry the same pixels for desktops, and a 64 x 64
copy of the larger image doubled pixel for pixel.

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

LARGE = (
    "................................",
    "................................",
    "ggggggggggggggggggggggggggggggg.",
    "gnnnnnnnnnnnnnnnnnnnnnssssssssgk",
    "gnnnnnnnnnnnnnnnnnnnnnssssssssgk",
    "gnnwwwnwwwwnnnnnnnnnnnssssssssgk",
    "gnnnnnnnnnnnnnnnnnnnnnssssssssgk",
    "gnnnnnnnnnnnnnnnnnnnnnssssssssgk",
    "gsssssssssssssssssssssssssssssgk",
    "gswwwswwwswwwswwwswwwswwwswwwsgk",
    "gswwwswwwswwwswwwswwwswwwswwwsgk",
    "gswwwswwwswwwswwwswwwswwwswwwsgk",
    "gsssssssssssssssssssssssssssssgk",
    "gswwwswwwswwwswwwswwwswwwswwwsgk",
    "gswwwswwwswwwswwwswwwswwwswwwsgk",
    "gswwwswwwswwwswwwswwwswwwswwwsgk",
    "gssssssssssssrrrrrssssssssssssgk",
    "gswwwswwwswwwrwwwrwwwswwwswwwsgk",
    "gswwwswwwswwwrwwwrwwwswwwswwwsgk",
    "gswwwswwwswwwrwwwrwwwswwwswwwsgk",
    "gssssssssssssrrrrrssssssssssssgk",
    "gswwwswwwswwwswwwswwwswwwswwwsgk",
    "gswwwswwwswwwswwwswwwswwwswwwsgk",
    "gswwwswwwswwwswwwswwwswwwswwwsgk",
    "gsssssssssssssssssssssssssssssgk",
    "gswwwswwwswwwswwwswwwswwwswwwsgk",
    "gswwwswwwswwwswwwswwwswwwswwwsgk",
    "gswwwswwwswwwswwwswwwswwwswwwsgk",
    "gsssssssssssssssssssssssssssssgk",
    "gggggggggggggggggggggggggggggggk",
    ".kkkkkkkkkkkkkkkkkkkkkkkkkkkkkkk",
    "................................",
)

SMALL = (
    "................",
    "ggggggggggggggg.",
    "gnnnnnnnnnssssgk",
    "gnnnnnnnnnssssgk",
    "gsssssssssssssgk",
    "gswwswwswwswwsgk",
    "gswwswwswwswwsgk",
    "gssssssrrrrsssgk",
    "gswwswwrwwrwwsgk",
    "gswwswwrwwrwwsgk",
    "gssssssrrrrsssgk",
    "gswwswwswwswwsgk",
    "gswwswwswwswwsgk",
    "gsssssssssssssgk",
    "gggggggggggggggk",
    ".kkkkkkkkkkkkkkk",
)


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


def rgba_rows(art, scale=1):
    rows = []
    for line in art:
        row = []
        for letter in line:
            pixel = (0, 0, 0, 0) if letter == TRANSPARENT else PALETTE[INK[letter]] + (255,)
            row += [pixel] * scale
        rows += [row] * scale
    return rows


def main():
    directory = sys.argv[1] if len(sys.argv) > 1 else os.path.join(
        os.path.dirname(os.path.abspath(__file__)), "..")
    write_file(os.path.join(directory, "datum.ico"), ico_bytes([LARGE, SMALL]))
    icons = os.path.join(directory, "icons")
    os.makedirs(icons, exist_ok=True)
    for name, art, scale in (("datum-16.png", SMALL, 1), ("datum-32.png", LARGE, 1),
                             ("datum-64.png", LARGE, 2)):
        write_file(os.path.join(icons, name), png_bytes(rgba_rows(art, scale)))


if __name__ == "__main__":
    main()

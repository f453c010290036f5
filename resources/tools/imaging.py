# SPDX-License-Identifier: MIT
"""Small raster helpers shared by the artwork generators.

Only the standard library is used, so the generators run on any Python 3 without extra modules.
The writers produce exactly the file layouts the dialog expects: uncompressed bottom-up
BI_RGB bitmaps with a 54-byte header and no colour table, and plain RGB or RGBA PNG files.
"""

import os
import struct
import zlib

WHITE = (255, 255, 255)

BMP_HEADER_SIZE = 14 + 40


class Canvas:
    """A width x height grid of (r, g, b) tuples, addressed with y = 0 at the top."""

    def __init__(self, width, height, fill=WHITE):
        self.width = width
        self.height = height
        self.rows = [[fill] * width for _ in range(height)]

    def get(self, x, y):
        return self.rows[y][x]

    def put(self, x, y, colour):
        if 0 <= x < self.width and 0 <= y < self.height:
            self.rows[y][x] = colour

    def colours_in(self, width, height):
        """The set of distinct colours in the top-left width x height region."""
        return {c for row in self.rows[:height] for c in row[:width]}


def bmp_bytes(canvas, bits_per_pixel):
    """A Windows bitmap file of the canvas: 24 or 32 bits, bottom-up, resolution 0.

    In 32-bit files the fourth byte of every pixel is 0; it carries no alpha.
    """
    assert bits_per_pixel in (24, 32)
    pixel_size = bits_per_pixel // 8
    stride = (canvas.width * pixel_size + 3) & ~3
    padding = bytes(stride - canvas.width * pixel_size)
    pixel_data = bytearray()
    for row in reversed(canvas.rows):
        for r, g, b in row:
            pixel_data += bytes((b, g, r, 0)[:pixel_size])
        pixel_data += padding
    file_header = struct.pack("<2sIHHI", b"BM", BMP_HEADER_SIZE + len(pixel_data), 0, 0,
                              BMP_HEADER_SIZE)
    info_header = struct.pack("<IiiHHIIiiII", 40, canvas.width, canvas.height, 1,
                              bits_per_pixel, 0, len(pixel_data), 0, 0, 0, 0)
    return file_header + info_header + bytes(pixel_data)


def png_bytes(rows):
    """A truecolour PNG of rows of pixels, top row first.

    Pixels are (r, g, b, a) tuples, or (r, g, b) for a picture without transparency.
    """
    height = len(rows)
    width = len(rows[0])
    channels = len(rows[0][0])
    assert channels in (3, 4)
    raw = bytearray()
    for row in rows:
        raw.append(0)  # filter type None: small, or mostly one colour
        for pixel in row:
            raw += bytes(pixel)

    def chunk(kind, data):
        body = kind + data
        return struct.pack(">I", len(data)) + body + struct.pack(">I", zlib.crc32(body))

    colour_type = 6 if channels == 4 else 2
    header = struct.pack(">IIBBBBB", width, height, 8, colour_type, 0, 0, 0)
    return (b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", header)
            + chunk(b"IDAT", zlib.compress(bytes(raw), 9)) + chunk(b"IEND", b""))


def canvas_png_bytes(canvas):
    """A PNG of the canvas, for the double-resolution pictures."""
    return png_bytes(canvas.rows)


def double_resolution_name(name):
    """The file holding the version of a picture drawn at scale 2: clock_face.bmp ->
    clock_face@2x.png."""
    stem, _ = os.path.splitext(name)
    return stem + "@2x.png"


def write_file(path, data):
    with open(path, "wb") as f:
        f.write(data)
    print(f"wrote {path} ({len(data)} bytes)")

#!/usr/bin/env python3
"""Writes zentaku.ico: a key cap carrying the kana KA, in the sizes of the
freedesktop icon set (16 to 256 pixels; packaging/icons), each pixel of the
16 x 16 design a square block. The 256-pixel image is stored as PNG, as
Windows expects at that size; the others as 32-bit bitmaps.

Run from this folder: python3 make_icon.py (the .ico is committed)."""
import struct
import zlib

# The kana on a 16 x 16 grid ('#' ink, '.' key top, ' ' outside the key).
CAP = [
    "                ",
    " .............. ",
    " .............. ",
    " .....#........ ",
    " .....#........ ",
    " .#########.... ",
    " .....#....#... ",
    " .....#....#... ",
    " ....#.....#... ",
    " ....#.....#... ",
    " ...#......#... ",
    " ..#....#.#.... ",
    " .#......#..... ",
    " .............. ",
    " .............. ",
    "                ",
]

INK = (40, 40, 120, 255)     # RGBA
KEY = (235, 235, 225, 255)
EDGE = (120, 120, 110, 255)
NONE = (0, 0, 0, 0)


def pixel(x16, y16):
    c = CAP[y16][x16]
    if c == "#":
        return INK
    if c == ".":
        # A darker rim round the key top.
        if y16 in (1, 14) or x16 in (1, 14):
            return EDGE
        return KEY
    return NONE


def image(size):
    scale = size // 16
    rows = []
    for y in range(size - 1, -1, -1):  # bottom-up, as in a BMP
        row = b""
        for x in range(size):
            r, g, b, a = pixel(x // scale, y // scale)
            row += bytes((b, g, r, a))
        rows.append(row)
    xor = b"".join(rows)
    mask_row = ((size + 31) // 32) * 4
    and_mask = b"\0" * (mask_row * size)
    header = struct.pack("<IiiHHIIiiII", 40, size, size * 2, 1, 32, 0, len(xor) + len(and_mask), 0, 0, 0, 0)
    return header + xor + and_mask


def png_image(size):
    """The same picture as a PNG file (RGBA, top row first)."""
    def chunk(kind, body):
        return struct.pack(">I", len(body)) + kind + body + struct.pack(">I", zlib.crc32(kind + body))
    scale = size // 16
    raw = b"".join(b"\0" + b"".join(bytes(pixel(x // scale, y // scale)) for x in range(size)) for y in range(size))
    return (b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", struct.pack(">IIBBBBB", size, size, 8, 6, 0, 0, 0))
            + chunk(b"IDAT", zlib.compress(raw, 9)) + chunk(b"IEND", b""))


def main():
    sizes = [16, 32, 48, 64, 128, 256]
    images = [png_image(s) if s == 256 else image(s) for s in sizes]
    out = struct.pack("<HHH", 0, 1, len(sizes))
    offset = 6 + 16 * len(sizes)
    for s, data in zip(sizes, images):
        # A size of 256 is written as 0 in the directory's byte.
        out += struct.pack("<BBBBHHII", s % 256, s % 256, 0, 0, 1, 32, len(data), offset)
        offset += len(data)
    out += b"".join(images)
    with open("zentaku.ico", "wb") as f:
        f.write(out)


if __name__ == "__main__":
    main()

#!/usr/bin/env python3
"""Writes zentaku.ico: a key cap carrying the kana KA, at 16x16 and 32x32.

Run from this folder: python3 make_icon.py (the .ico is committed)."""
import struct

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


def main():
    sizes = [16, 32]
    images = [image(s) for s in sizes]
    out = struct.pack("<HHH", 0, 1, len(sizes))
    offset = 6 + 16 * len(sizes)
    for s, data in zip(sizes, images):
        out += struct.pack("<BBBBHHII", s, s, 0, 0, 1, 32, len(data), offset)
        offset += len(data)
    out += b"".join(images)
    with open("zentaku.ico", "wb") as f:
        f.write(out)


if __name__ == "__main__":
    main()

#!/usr/bin/env python3
"""Writes the freedesktop icons hicolor/<n>x<n>/zentaku.png from the picture of
the Windows icon (window/res/zentaku.ico, its 16 x 16 image), each pixel of
that image scaled up to a square block so the key cap stays sharp.

Run from this folder: python3 make_icons.py (the .png files are committed)."""
import os
import struct
import zlib

SIZES = [16, 32, 48, 64, 128, 256]
ICO = os.path.join(os.path.dirname(__file__), "..", "..", "window", "res", "zentaku.ico")


def read_ico_image(path, size):
    """The RGBA rows, top row first, of the 32-bit image of the given size."""
    data = open(path, "rb").read()
    _, _, count = struct.unpack_from("<HHH", data, 0)
    for i in range(count):
        w, h, _, _, _, bpp, length, offset = struct.unpack_from("<BBBBHHII", data, 6 + 16 * i)
        if w == size and h == size and bpp == 32:
            header = struct.unpack_from("<IiiHHIIiiII", data, offset)
            pixels = offset + header[0]
            rows = []
            for y in range(size):  # stored bottom-up
                row = []
                base = pixels + (size - 1 - y) * size * 4
                for x in range(size):
                    b, g, r, a = data[base + 4 * x: base + 4 * x + 4]
                    row.append((r, g, b, a))
                rows.append(row)
            return rows
    raise SystemExit("no %dx%d 32-bit image in %s" % (size, size, path))


def png(rows):
    def chunk(kind, body):
        return struct.pack(">I", len(body)) + kind + body + struct.pack(">I", zlib.crc32(kind + body))
    h, w = len(rows), len(rows[0])
    raw = b"".join(b"\0" + b"".join(bytes(p) for p in row) for row in rows)
    return (b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", struct.pack(">IIBBBBB", w, h, 8, 6, 0, 0, 0))
            + chunk(b"IDAT", zlib.compress(raw, 9)) + chunk(b"IEND", b""))


def main():
    src = read_ico_image(ICO, 16)
    here = os.path.dirname(os.path.abspath(__file__))
    for size in SIZES:
        k = size // 16
        rows = [[src[y // k][x // k] for x in range(size)] for y in range(size)]
        folder = os.path.join(here, "hicolor", "%dx%d" % (size, size))
        os.makedirs(folder, exist_ok=True)
        with open(os.path.join(folder, "zentaku.png"), "wb") as f:
            f.write(png(rows))


if __name__ == "__main__":
    main()

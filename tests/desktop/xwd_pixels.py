#!/usr/bin/env python3
# SPDX-License-Identifier: MIT
"""Pixels of a window dump made by xwd (32 bits a pixel, as Xvfb's 24-bit screens give).

    xwd_pixels.py png DUMP OUT.png
        writes the dump as a PNG to look at
    xwd_pixels.py same DUMP DUMP X Y WIDTH HEIGHT [X Y WIDTH HEIGHT]...
        exit 0 when the two dumps have the same pixels in the first rectangle, outside the
        others (left out: a text caret, anti-aliased lettering); else 1, naming the first
        pixel that differs
"""
import struct
import sys
import zlib


def read(path):
    data = open(path, "rb").read()
    header = struct.unpack(">25I", data[:100])
    header_size, bits_per_pixel, bytes_per_line = header[0], header[11], header[12]
    width, height, byte_order, ncolors = header[4], header[5], header[7], header[19]
    masks = header[14:17]
    if bits_per_pixel != 32:
        sys.exit(f"{path}: {bits_per_pixel} bits a pixel, expected 32")
    start = header_size + ncolors * 12
    order = "<" if byte_order == 0 else ">"

    def channel(value, mask):
        shift = (mask & -mask).bit_length() - 1
        return (value & mask) >> shift

    rows = []
    for y in range(height):
        line = data[start + y * bytes_per_line: start + y * bytes_per_line + width * 4]
        values = struct.unpack(f"{order}{width}I", line)
        rows.append([tuple(channel(v, m) for m in masks) for v in values])
    return width, height, rows


def write_png(path, width, height, rows):
    raw = b"".join(b"\0" + bytes(c for pixel in row for c in pixel) for row in rows)

    def chunk(kind, body):
        return (struct.pack(">I", len(body)) + kind + body +
                struct.pack(">I", zlib.crc32(kind + body) & 0xFFFFFFFF))

    with open(path, "wb") as out:
        out.write(b"\x89PNG\r\n\x1a\n")
        out.write(chunk(b"IHDR", struct.pack(">IIBBBBB", width, height, 8, 2, 0, 0, 0)))
        out.write(chunk(b"IDAT", zlib.compress(raw)))
        out.write(chunk(b"IEND", b""))


def main(argv):
    if len(argv) == 4 and argv[1] == "png":
        width, height, rows = read(argv[2])
        write_png(argv[3], width, height, rows)
        return 0
    if len(argv) >= 8 and argv[1] == "same" and (len(argv) - 4) % 4 == 0:
        wa, ha, a = read(argv[2])
        wb, hb, b = read(argv[3])
        boxes = [tuple(int(v) for v in argv[i:i + 4]) for i in range(4, len(argv), 4)]
        x0, y0, w0, h0 = boxes[0]
        if (wa, ha) != (wb, hb):
            print(f"the dumps differ in size: {wa}x{ha} against {wb}x{hb}")
            return 1
        if x0 < 0 or y0 < 0 or x0 + w0 > wa or y0 + h0 > ha:
            print(f"the rectangle {w0}x{h0}+{x0}+{y0} is not inside {wa}x{ha}")
            return 1

        def left_out(x, y):
            return any(bx <= x < bx + bw and by <= y < by + bh for bx, by, bw, bh in boxes[1:])

        for y in range(y0, y0 + h0):
            for x in range(x0, x0 + w0):
                if not left_out(x, y) and a[y][x] != b[y][x]:
                    print(f"pixel ({x}, {y}) differs: {a[y][x]} against {b[y][x]}")
                    return 1
        return 0
    print(__doc__)
    return 2


if __name__ == "__main__":
    sys.exit(main(sys.argv))

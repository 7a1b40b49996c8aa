#!/usr/bin/python3
# SPDX-License-Identifier: MIT
"""Whether a window's picture shows the game's form scaled from its own size.

usage: form_scaled.py MENU_BAR SCALED.xwd OWN.xwd [OWN.xwd...]
Each file is `xwd -id WINDOW` of the game's window: OWN at the form's own size (one for each
picture the window shows in turn, such as the blinking prompt's two), SCALED larger. Every pixel
of SCALED whose place in the form lies in a patch of one colour in OWN has that colour; pixels
near an edge, which smoothing and text drawn at the larger size may move by a fraction of a form
pixel, are not compared. Exit status 0 when SCALED matches one of the OWN pictures.
"""
import struct
import sys

FORM_WIDTH, FORM_HEIGHT = 640, 432


def load(path):
    """The picture as rows of pixels, each pixel its bytes."""
    data = open(path, "rb").read()
    header = struct.unpack(">25I", data[:100])
    size, width, height, order, bits, stride, colours = (
        header[0], header[4], header[5], header[7], header[11], header[12], header[19])
    start = size + colours * 12
    step = bits // 8
    rows = []
    for y in range(height):
        row = data[start + y * stride:start + y * stride + width * step]
        pixels = [row[x:x + 3] for x in range(0, width * step, step)]
        rows.append(pixels if order == 0 else [p[::-1] for p in pixels])
    return rows


def plain_form(rows, menu_bar):
    """For each pixel of the form, its colour if the 5 by 5 patch around it is of that colour
    alone, else None."""
    form = rows[menu_bar:menu_bar + FORM_HEIGHT]
    across = []
    for row in form:
        same = [row[x] == row[x + 1] for x in range(FORM_WIDTH - 1)]
        across.append([2 <= x < FORM_WIDTH - 2 and all(same[x - 2:x + 2])
                       for x in range(FORM_WIDTH)])
    plain = [[None] * FORM_WIDTH for _ in range(FORM_HEIGHT)]
    for y in range(2, FORM_HEIGHT - 2):
        for x in range(2, FORM_WIDTH - 2):
            colour = form[y][x]
            if all(across[y + j][x] and form[y + j][x] == colour for j in range(-2, 3)):
                plain[y][x] = colour
    return plain


def differing(scaled, plain, menu_bar):
    height, width = len(scaled), len(scaled[0])
    scale = min(width / FORM_WIDTH, (height - menu_bar) / FORM_HEIGHT)
    left = (width - FORM_WIDTH * scale) // 2
    top = menu_bar + ((height - menu_bar) - FORM_HEIGHT * scale) // 2
    compared = wrong = 0
    for y in range(int(top), int(top + FORM_HEIGHT * scale), 2):
        fy = min(int((y + 0.5 - top) / scale), FORM_HEIGHT - 1)
        row, plain_row = scaled[y], plain[fy]
        for x in range(int(left), int(left + FORM_WIDTH * scale), 2):
            colour = plain_row[min(int((x + 0.5 - left) / scale), FORM_WIDTH - 1)]
            if colour is not None:
                compared += 1
                wrong += row[x] != colour
    return scale, compared, wrong


def main():
    menu_bar = int(sys.argv[1])
    scaled = load(sys.argv[2])
    results = [differing(scaled, plain_form(load(path), menu_bar), menu_bar)
               for path in sys.argv[3:]]
    best = min(results, key=lambda r: r[2])
    print(f"scale {best[0]:.3f}: {best[2]} of {best[1]} plain pixels differ")
    return 0 if best[2] == 0 and best[1] > 50000 else 1


sys.exit(main())

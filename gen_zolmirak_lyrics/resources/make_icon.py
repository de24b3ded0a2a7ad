#!/usr/bin/env python3
"""Draws the tray icon, a lyrics sheet with a music note, into tray.ico.

The icon group holds three images: 32x32 and 16x16 in 16 colours, and 32x32
in 256 colours. Change the pictures below and run this script to rebuild
tray.ico; the build checks that the two agree.

usage: make_icon.py [OUTPUT]   (default: tray.ico beside this script)
"""
import os
import struct
import sys

# The 16-colour images use the standard Windows palette.
VGA = [
    (0, 0, 0), (128, 0, 0), (0, 128, 0), (128, 128, 0),
    (0, 0, 128), (128, 0, 128), (0, 128, 128), (192, 192, 192),
    (128, 128, 128), (255, 0, 0), (0, 255, 0), (255, 255, 0),
    (0, 0, 255), (255, 0, 255), (0, 255, 255), (255, 255, 255),
]

# Picture letters: '.' is transparent; the others name a colour.
VGA_INDEX = {'.': 0, 'k': 0, 'g': 8, 's': 7, 'w': 15, 'n': 4, 'b': 12, 'c': 14, 'y': 11}

SHEET_16 = """
................
.gggggggg.......
.gwwwwwwg..nn...
.gwkkkkwg..nbn..
.gwwwwwwg..n.nn.
.gwkkkwwg..n..n.
.gwwwwwwg..n..n.
.gwkkkkwg..n.n..
.gwwwwwwg..n....
.gwkkwwwg..n....
.gwwwwwnnnnn....
.gwkkwnnbbnn....
.gwwwwnnnnnn....
.ggggggnnnn.....
................
................
"""


def draw_sheet_32():
    """The 32x32 picture: a page of lyric lines and a beamed pair of notes."""
    rows = [['.'] * 32 for _ in range(32)]

    def put(x, y, c):
        if 0 <= x < 32 and 0 <= y < 32:
            rows[y][x] = c

    # The page, with a grey edge.
    for y in range(1, 31):
        for x in range(2, 22):
            edge = y in (1, 30) or x in (2, 21)
            put(x, y, 'g' if edge else 'w')
    # Lines of text, two pixels high, of uneven length.
    for top, end in ((5, 18), (9, 16), (13, 18), (17, 14), (21, 17), (25, 12)):
        for y in (top, top + 1):
            for x in range(5, end + 1):
                put(x, y, 'k')
    # Two note heads, stems and the beam between their tops.
    for cx, cy in ((14, 26), (25, 23)):
        for y in range(cy - 2, cy + 3):
            for x in range(cx - 4, cx + 4):
                dx, dy = (x + 0.5 - cx) / 4.0, (y + 0.5 - cy) / 2.6
                if dx * dx + dy * dy <= 1.0:
                    put(x, y, 'n')
    for x, top, bottom in ((17, 8, 25), (28, 5, 22)):
        for y in range(top, bottom + 1):
            put(x, y, 'n')
            put(x - 1, y, 'n')
    for x in range(16, 29):
        base = 8 - (x - 16) * 3 // 12
        for y in range(base, base + 3):
            put(x, y, 'n')
    # A blue shine on the notes so they read on a dark taskbar as well.
    for x, y in ((12, 25), (13, 25), (23, 22), (24, 22), (17, 12), (28, 9)):
        put(x, y, 'b')
    return ["".join(r) for r in rows]


def parse(picture):
    return [line for line in picture.strip().split("\n")]


# The 256-colour image: the same drawing with softer, shaded colours.
def palette_256():
    colours = list(VGA)
    colours += [(255, 252, 236), (236, 230, 204), (70, 70, 90), (110, 110, 130)]
    colours += [(20 + 4 * i, 40 + 6 * i, 120 + 8 * i) for i in range(16)]
    return colours + [(0, 0, 0)] * (256 - len(colours))


def index_256(c, x, y):
    if c == 'w':
        return 16
    if c == 'k':
        return 18
    if c == 'g':
        return 19
    if c in 'nb':
        return 20 + min(15, (31 - y) // 2 + (6 if c == 'b' else 0))
    return VGA_INDEX[c]


def image(rows, bits, palette, index_of):
    """One icon image: header, palette, colour bits and mask, bottom-up."""
    size = len(rows)
    xor = bytearray()
    for y in reversed(range(size)):
        indices = [index_of(rows[y][x], x, y) for x in range(size)]
        if bits == 4:
            line = bytes((indices[i] << 4) | indices[i + 1] for i in range(0, size, 2))
        else:
            line = bytes(indices)
        xor += line + b'\0' * (-len(line) % 4)
    mask = bytearray()
    for y in reversed(range(size)):
        value = 0
        for x in range(size):
            value = (value << 1) | (rows[y][x] == '.')
        line = value.to_bytes(size // 8, 'big')
        mask += line + b'\0' * (-len(line) % 4)
    header = struct.pack('<IiiHHIIiiII', 40, size, size * 2, 1, bits, 0,
                         len(xor) + len(mask), 0, 0, 0, 0)
    colours = b''.join(struct.pack('<BBBB', b, g, r, 0) for r, g, b in palette)
    return header + colours + bytes(xor) + bytes(mask)


def icon_file():
    sheet32 = draw_sheet_32()
    sheet16 = parse(SHEET_16)
    vga = lambda c, x, y: VGA_INDEX[c]
    images = [
        (32, 16, 4, image(sheet32, 4, VGA, vga)),
        (16, 16, 4, image(sheet16, 4, VGA, vga)),
        (32, 0, 8, image(sheet32, 8, palette_256(), index_256)),
    ]
    out = struct.pack('<HHH', 0, 1, len(images))
    offset = 6 + 16 * len(images)
    for size, colour_count, bits, data in images:
        out += struct.pack('<BBBBHHII', size, size, colour_count, 0, 1, bits, len(data), offset)
        offset += len(data)
    return out + b''.join(data for _, _, _, data in images)


if __name__ == '__main__':
    target = sys.argv[1] if len(sys.argv) > 1 else os.path.join(
        os.path.dirname(os.path.abspath(__file__)), 'tray.ico')
    with open(target, 'wb') as f:
        f.write(icon_file())

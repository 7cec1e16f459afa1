#!/usr/bin/env python3
"""Draws the shell's two icons, "OZMVID" (Quarv) and "DRLVID" (Drovel), and
writes them as .ico files beside this script: 32x32, 32-bit colour with alpha
and a 1-bit mask. Run it again after changing a drawing; the .ico files are
kept in the repository so the resource compiler needs no script."""
import os
import struct

SIZE = 32


def film_frame(body, letter_rows):
    """A strip of film with sprocket holes and a letter on the picture."""
    pixels = [[None] * SIZE for _ in range(SIZE)]
    for y in range(3, 29):
        for x in range(2, 30):
            pixels[y][x] = (40, 40, 48)
    for x in range(4, 28, 4):  # sprocket holes along both edges
        for dy in (4, 26):
            for yy in (dy, dy + 1):
                pixels[yy][x] = pixels[yy][x + 1] = (230, 230, 230)
    for y in range(8, 24):
        for x in range(4, 28):
            shade = 1.0 - 0.25 * (y - 8) / 16
            pixels[y][x] = tuple(int(c * shade) for c in body)
    for row, text in enumerate(letter_rows):
        for col, ch in enumerate(text):
            if ch == '#':
                pixels[9 + row][10 + col] = (255, 255, 255)
    return pixels


Q = ["  ######  ", " ##    ## ", "##      ##", "##      ##", "##      ##", "##      ##",
     "##   ## ##", " ##   ### ", "  #######", "        ##"]
D = ["#######  ", "##    ## ", "##     ##", "##     ##", "##     ##", "##     ##",
     "##     ##", "##    ## ", "#######  ", "         "]


def write_icon(path, pixels):
    xor = bytearray()
    for y in reversed(range(SIZE)):  # bottom-up rows
        for x in range(SIZE):
            p = pixels[y][x]
            xor += bytes((p[2], p[1], p[0], 255)) if p else bytes(4)
    mask = bytearray()
    for y in reversed(range(SIZE)):
        bits = 0
        for x in range(SIZE):
            bits = (bits << 1) | (0 if pixels[y][x] else 1)
        mask += struct.pack(">I", bits)
    header = struct.pack("<IiiHHIIiiII", 40, SIZE, 2 * SIZE, 1, 32, 0, len(xor) + len(mask), 0, 0, 0, 0)
    image = header + xor + mask
    directory = struct.pack("<HHH", 0, 1, 1) + struct.pack("<BBBBHHII", SIZE, SIZE, 0, 0, 1, 32, len(image), 22)
    with open(path, "wb") as f:
        f.write(directory + image)


here = os.path.dirname(os.path.abspath(__file__))
write_icon(os.path.join(here, "ozmvid.ico"), film_frame((40, 110, 220), Q))
write_icon(os.path.join(here, "drlvid.ico"), film_frame((220, 120, 30), D))

#!/usr/bin/env python3
"""Writes the program icon: one 32 x 32 image in 256 colours, a rounded square
shading from red at the top to yellow at the bottom with a black
right-pointing triangle, transparent around the square.

Usage: make_program_icon.py OUTPUT.ico
"""
import struct
import sys

SIZE = 32
SQUARE_LO, SQUARE_HI, RADIUS = 1, 31, 6  # the square covers pixels 1..30


def inside_square(x, y):
    cx = min(max(x + 0.5, SQUARE_LO + RADIUS), SQUARE_HI - RADIUS)
    cy = min(max(y + 0.5, SQUARE_LO + RADIUS), SQUARE_HI - RADIUS)
    return (x + 0.5 - cx) ** 2 + (y + 0.5 - cy) ** 2 <= RADIUS ** 2


def inside_triangle(x, y):
    px, py = x + 0.5, y + 0.5
    half = 9 - abs(py - 16)
    return py >= 7 and py <= 25 and px >= 11 and px <= 11 + half * 1.6


def main(path):
    # Palette: 0 black, 1..32 the shade of each row (red to yellow), rest unused.
    palette = [(0, 0, 0)] + [(255, round(230 * row / (SIZE - 1)), 0) for row in range(SIZE)]
    palette += [(0, 0, 0)] * (256 - len(palette))

    pixels, mask = [], []
    for y in range(SIZE):
        row, bits = [], []
        for x in range(SIZE):
            if not inside_square(x, y):
                row.append(0)
                bits.append(1)
            else:
                row.append(0 if inside_triangle(x, y) else 1 + y)
                bits.append(0)
        pixels.append(bytes(row))
        mask.append(int("".join(map(str, bits)), 2).to_bytes(SIZE // 8, "big"))

    # Both bitmaps are stored bottom row first.
    xor_bits = b"".join(reversed(pixels))
    and_bits = b"".join(reversed(mask))
    header = struct.pack("<IiiHHIIiiII", 40, SIZE, SIZE * 2, 1, 8, 0, len(xor_bits) + len(and_bits), 0, 0, 0, 0)
    colours = b"".join(struct.pack("BBBB", b, g, r, 0) for (r, g, b) in palette)
    image = header + colours + xor_bits + and_bits
    directory = struct.pack("<HHH", 0, 1, 1) + struct.pack("<BBBBHHII", SIZE, SIZE, 0, 0, 1, 8, len(image), 22)
    with open(path, "wb") as out:
        out.write(directory + image)


if __name__ == "__main__":
    main(sys.argv[1])

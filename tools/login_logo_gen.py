#!/usr/bin/python3
"""Draws the logo of the login window (128 x 128, GIF89a with a 256-colour
table): a blue square with rounded corners and a white "K", the program's
icon drawn large. The picture is kept in resources/; run this only to
change it:

    login_logo_gen.py <logo.gif>"""
import math
import os
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from info_gif_gen import gif, seg_dist  # noqa: E402

SIZE = 128
SUB = 4  # supersampling per axis
CORNER = 18
BLUE = (52, 92, 160)


def inside_square(px, py):
    lo, hi = 2.0, SIZE - 2.0
    if not (lo <= px <= hi and lo <= py <= hi):
        return False
    cx = min(max(px, lo + CORNER), hi - CORNER)
    cy = min(max(py, lo + CORNER), hi - CORNER)
    return math.hypot(px - cx, py - cy) <= CORNER


def draw(strokes, width):
    """Per pixel: None outside the square, else the share of white (0..1)."""
    img = []
    for y in range(SIZE):
        row = []
        for x in range(SIZE):
            inside = white = 0
            for sy in range(SUB):
                for sx in range(SUB):
                    px, py = x + (sx + 0.5) / SUB, y + (sy + 0.5) / SUB
                    if inside_square(px, py):
                        inside += 1
                        if any(seg_dist(px, py, *s) <= width / 2 for s in strokes):
                            white += 1
            row.append(None if inside * 2 < SUB * SUB else white / inside)
        img.append(row)
    return img


def main():
    k = [(42, 28, 42, 100), (44, 66, 88, 28), (54, 58, 90, 100)]
    with open(sys.argv[1], 'wb') as fh:
        fh.write(gif(draw(k, 14), BLUE))


if __name__ == '__main__':
    main()

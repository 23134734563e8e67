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
from info_gif_gen import draw, gif  # noqa: E402

SIZE = 128
CORNER = 18
BLUE = (52, 92, 160)


def inside_square(px, py):
    lo, hi = 2.0, SIZE - 2.0
    if not (lo <= px <= hi and lo <= py <= hi):
        return False
    cx = min(max(px, lo + CORNER), hi - CORNER)
    cy = min(max(py, lo + CORNER), hi - CORNER)
    return math.hypot(px - cx, py - cy) <= CORNER


def main():
    k = [(42, 28, 42, 100), (44, 66, 88, 28), (54, 58, 90, 100)]
    with open(sys.argv[1], 'wb') as fh:
        fh.write(gif(draw(k, 14, inside_square, SIZE), BLUE))


if __name__ == '__main__':
    main()

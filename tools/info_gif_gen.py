#!/usr/bin/python3
"""Draws the two pictures of the information dialog (80 x 80, GIF89a with a
256-colour table): a red disc with a white cross (failure) and a green disc
with a white tick (success). The pictures are kept in resources/; run this
only to change them:

    info_gif_gen.py <failure.gif> <success.gif>"""
import math
import sys

SIZE = 80
SUB = 4  # supersampling per axis


def seg_dist(px, py, ax, ay, bx, by):
    dx, dy = bx - ax, by - ay
    t = max(0.0, min(1.0, ((px - ax) * dx + (py - ay) * dy) / (dx * dx + dy * dy)))
    return math.hypot(px - (ax + t * dx), py - (ay + t * dy))


def in_disc(px, py, size=SIZE):
    c, r = size / 2.0, size / 2.0 - 2
    return math.hypot(px - c, py - c) <= r


def draw(strokes, width, inside_shape=in_disc, size=SIZE):
    """Per pixel: None outside the shape, else the share of white (0..1)."""
    img = []
    for y in range(size):
        row = []
        for x in range(size):
            inside = white = 0
            for sy in range(SUB):
                for sx in range(SUB):
                    px, py = x + (sx + 0.5) / SUB, y + (sy + 0.5) / SUB
                    if inside_shape(px, py):
                        inside += 1
                        if any(seg_dist(px, py, *s) <= width / 2 for s in strokes):
                            white += 1
            row.append(None if inside * 2 < SUB * SUB else white / inside)
        img.append(row)
    return img


def lzw(indices, min_size=8):
    clear, eoi = 1 << min_size, (1 << min_size) + 1
    out, acc, nbits = bytearray(), 0, 0

    def emit(code, size):
        nonlocal acc, nbits
        acc |= code << nbits
        nbits += size
        while nbits >= 8:
            out.append(acc & 0xFF)
            acc >>= 8
            nbits -= 8

    size, nxt, table = min_size + 1, eoi + 1, {}
    emit(clear, size)
    prefix = indices[0]
    for p in indices[1:]:
        key = (prefix, p)
        if key in table:
            prefix = table[key]
            continue
        emit(prefix, size)
        table[key] = nxt
        nxt += 1
        if nxt > (1 << size) and size < 12:
            size += 1
        if nxt >= 4095:
            emit(clear, size)
            size, nxt, table = min_size + 1, eoi + 1, {}
        prefix = p
    emit(prefix, size)
    emit(eoi, size)
    if nbits:
        out.append(acc & 0xFF)
    return bytes(out)


def gif(img, disc):
    """The picture as GIF89a: colour 0 the transparent background, 1..17 the
    colour blended to white by the share of white of each pixel."""
    pal = [(255, 255, 255)]
    for i in range(17):
        t = i / 16.0
        pal.append(tuple(round(d + (255 - d) * t) for d in disc))
    pal += [(0, 0, 0)] * (256 - len(pal))
    idx = [0 if v is None else 1 + round(v * 16) for row in img for v in row]
    data = bytearray(b'GIF89a')
    size = len(img)
    data += bytes([size & 0xFF, size >> 8, size & 0xFF, size >> 8, 0xF7, 0, 0])  # 256 colours
    for rgb in pal:
        data += bytes(rgb)
    data += bytes([0x21, 0xF9, 4, 0x01, 0, 0, 0, 0])  # transparent index 0
    data += bytes([0x2C, 0, 0, 0, 0, size & 0xFF, size >> 8, size & 0xFF, size >> 8, 0, 8])
    body = lzw(idx)
    for i in range(0, len(body), 255):
        chunk = body[i:i + 255]
        data += bytes([len(chunk)]) + chunk
    data += bytes([0, 0x3B])
    return bytes(data)


def main():
    cross = [(26, 26, 54, 54), (54, 26, 26, 54)]
    tick = [(22, 42, 35, 55), (35, 55, 58, 26)]
    with open(sys.argv[1], 'wb') as fh:
        fh.write(gif(draw(cross, 9), (200, 30, 30)))
    with open(sys.argv[2], 'wb') as fh:
        fh.write(gif(draw(tick, 9), (40, 150, 60)))


if __name__ == '__main__':
    main()

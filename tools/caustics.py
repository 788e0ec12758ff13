#!/usr/bin/env python3
"""Writes the underwater caustics frames (content/textures/caustics/*.png): a
web of bright light lines that tiles in both directions and loops over the
frames, for a projector's "_ShadowTex". Grey levels in RGB, opaque. Plain PNG
writing, no imaging library needed."""
import math
import os
import sys

sys.dont_write_bytecode = True
sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from forest_sprites import write_png  # noqa: E402

OUT = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "content", "textures", "caustics")
SIZE = 128
FRAMES = 8
TAU = 2 * math.pi


def lines(u, v, t, a, b, c):
    # Integer wave numbers keep it tileable; integer multiples of t keep it looping.
    f = (math.sin(TAU * (a[0] * u + a[1] * v) + t) + math.sin(TAU * (b[0] * u + b[1] * v) - 2 * t)
         + math.sin(TAU * (c[0] * u + c[1] * v) + t))
    return math.exp(-f * f * 9.0)


def caustic(u, v, t):
    # Warped so that the lines bend like light through waves.
    qu = u + 0.06 * math.sin(TAU * 2 * v + t) + 0.03 * math.sin(TAU * 3 * (u + v) - t)
    qv = v + 0.06 * math.sin(TAU * 2 * u - t) + 0.03 * math.cos(TAU * 3 * (u - v) + 2 * t)
    l1 = lines(qu, qv, t, (3, 1), (-1, 3), (2, -2))
    l2 = lines(qv, qu, -t, (2, 3), (-3, 1), (1, -4))
    return min(1.0, 0.8 * max(l1, l2) + 0.6 * l1 * l2)


def main():
    os.makedirs(OUT, exist_ok=True)
    for k in range(FRAMES):
        t = TAU * k / FRAMES
        rows = []
        for y in range(SIZE):
            row = bytearray()
            for x in range(SIZE):
                g = int(255 * caustic(x / SIZE, y / SIZE, t) + 0.5)
                row += bytes([g, g, g, 255])
            rows.append(row)
        write_png(os.path.join(OUT, "caustics_%d.png" % k), SIZE, SIZE, rows)


if __name__ == "__main__":
    main()

#!/usr/bin/env python3
"""Writes the Forest UI sprites (content/sprites/forest/*.png): a round paint
blob for the palette (white, tinted by its button), its selected ring, and the
green done tick. Plain PNG writing, no imaging library needed."""
import math
import os
import struct
import zlib

OUT = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "content", "sprites", "forest")


def png(path, w, h, pixel):
    rows = b""
    for y in range(h):
        row = bytearray([0])
        for x in range(w):
            r, g, b, a = pixel(x + 0.5, y + 0.5)
            row += bytes([max(0, min(255, int(v * 255 + 0.5))) for v in (r, g, b, a)])
        rows += bytes(row)

    def chunk(kind, data):
        c = kind + data
        return struct.pack(">I", len(data)) + c + struct.pack(">I", zlib.crc32(c) & 0xFFFFFFFF)

    data = b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", struct.pack(">IIBBBBB", w, h, 8, 6, 0, 0, 0))
    data += chunk(b"IDAT", zlib.compress(rows, 9)) + chunk(b"IEND", b"")
    with open(path, "wb") as f:
        f.write(data)


def smooth(e0, e1, x):
    t = max(0.0, min(1.0, (x - e0) / (e1 - e0)))
    return t * t * (3 - 2 * t)


def blob(x, y, size=128):
    # A slightly wobbly disc with a soft dark rim and a highlight, like a drop of paint.
    cx = cy = size / 2
    dx, dy = x - cx, y - cy
    a = math.atan2(dy, dx)
    rad = size * 0.44 * (1 + 0.03 * math.sin(a * 5) + 0.02 * math.sin(a * 3 + 1))
    d = math.hypot(dx, dy)
    alpha = 1 - smooth(rad - 1.5, rad + 0.5, d)
    rim = smooth(rad - 7, rad - 2, d)
    shade = 1 - 0.55 * rim
    hx, hy = dx + size * 0.14, dy + size * 0.16
    hi = (1 - smooth(0, size * 0.12, math.hypot(hx, hy * 1.4))) * 0.6
    v = min(1.0, shade + hi)
    return (v, v, v, alpha)


def ring(x, y, size=128):
    d = math.hypot(x - size / 2, y - size / 2)
    inner, outer = size * 0.40, size * 0.49
    a = smooth(inner - 1, inner + 1, d) * (1 - smooth(outer - 1, outer + 1, d))
    return (1, 1, 1, a)


def tick(x, y, size=160):
    cx = cy = size / 2
    d = math.hypot(x - cx, y - cy)
    rad = size * 0.46
    alpha = 1 - smooth(rad - 1.5, rad + 0.5, d)
    base = (0.3, 0.78, 0.35)
    if d > rad - 6:
        base = (0.18, 0.52, 0.24)

    # Distance to the tick's two strokes (image rows grow downwards).
    def seg(px, py, ax, ay, bx, by):
        vx, vy = bx - ax, by - ay
        t = max(0, min(1, ((px - ax) * vx + (py - ay) * vy) / (vx * vx + vy * vy)))
        return math.hypot(px - ax - t * vx, py - ay - t * vy)

    s = size
    dist = min(seg(x, y, 0.28 * s, 0.52 * s, 0.44 * s, 0.68 * s),
               seg(x, y, 0.44 * s, 0.68 * s, 0.74 * s, 0.34 * s))
    w = 1 - smooth(s * 0.055, s * 0.065, dist)
    c = tuple(base[i] * (1 - w) + 1.0 * w for i in range(3))
    return (c[0], c[1], c[2], alpha)


def main():
    os.makedirs(OUT, exist_ok=True)
    png(os.path.join(OUT, "PaintBlob.png"), 128, 128, blob)
    png(os.path.join(OUT, "SelectedRing.png"), 128, 128, ring)
    png(os.path.join(OUT, "DoneTick.png"), 160, 160, tick)


if __name__ == "__main__":
    main()

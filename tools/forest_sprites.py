#!/usr/bin/env python3
"""Writes the Forest UI sprites (content/sprites/forest/*.png): a round paint
blob for the palette (white, tinted by its button), its selected ring, the
green done tick, and the free-play buttons (hand, ball, camera, picture frame,
shutter, next, previous, bin at rest and armed). Plain PNG writing, no imaging
library needed."""
import math
import os
import struct
import zlib

OUT = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "content", "sprites", "forest")


def write_png(path, w, h, rows_rgba):
    """An 8-bit RGBA PNG from its rows of bytes, top row first."""
    raw = b"".join(b"\x00" + bytes(r) for r in rows_rgba)

    def chunk(kind, data):
        c = kind + data
        return struct.pack(">I", len(data)) + c + struct.pack(">I", zlib.crc32(c) & 0xFFFFFFFF)

    data = b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", struct.pack(">IIBBBBB", w, h, 8, 6, 0, 0, 0))
    data += chunk(b"IDAT", zlib.compress(raw, 9)) + chunk(b"IEND", b"")
    with open(path, "wb") as f:
        f.write(data)


def png(path, w, h, pixel):
    """A w x h sprite from pixel(x, y) -> (r, g, b, a) in 0..1, sampled at pixel centres."""
    rows = []
    for y in range(h):
        row = bytearray()
        for x in range(w):
            r, g, b, a = pixel(x + 0.5, y + 0.5)
            row += bytes([max(0, min(255, int(v * 255 + 0.5))) for v in (r, g, b, a)])
        rows.append(row)
    write_png(path, w, h, rows)


def smooth(e0, e1, x):
    t = max(0.0, min(1.0, (x - e0) / (e1 - e0)))
    return t * t * (3 - 2 * t)


def seg_dist(px, py, ax, ay, bx, by):
    """Distance from (px, py) to the segment from (ax, ay) to (bx, by)."""
    vx, vy = bx - ax, by - ay
    t = max(0, min(1, ((px - ax) * vx + (py - ay) * vy) / (vx * vx + vy * vy)))
    return math.hypot(px - ax - t * vx, py - ay - t * vy)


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
    # A white band between two dark edges, so the ring reads over white
    # objects as well as over dark ones.
    d = math.hypot(x - size / 2, y - size / 2)
    inner, outer = size * 0.39, size * 0.495
    a = smooth(inner - 1, inner + 1, d) * (1 - smooth(outer - 1, outer + 1, d))
    edge = size * 0.025
    band = smooth(inner + edge - 0.8, inner + edge + 0.8, d) * (
        1 - smooth(outer - edge - 0.8, outer - edge + 0.8, d))
    dark = (0.16, 0.14, 0.2)
    c = [dark[i] * (1 - band) + band for i in range(3)]
    return (c[0], c[1], c[2], a)


def tick(x, y, size=160):
    cx = cy = size / 2
    d = math.hypot(x - cx, y - cy)
    rad = size * 0.46
    alpha = 1 - smooth(rad - 1.5, rad + 0.5, d)
    base = (0.3, 0.78, 0.35)
    if d > rad - 6:
        base = (0.18, 0.52, 0.24)

    # Distance to the tick's two strokes (image rows grow downwards).
    s = size
    dist = min(seg_dist(x, y, 0.28 * s, 0.52 * s, 0.44 * s, 0.68 * s),
               seg_dist(x, y, 0.44 * s, 0.68 * s, 0.74 * s, 0.34 * s))
    w = 1 - smooth(s * 0.055, s * 0.065, dist)
    c = tuple(base[i] * (1 - w) + 1.0 * w for i in range(3))
    return (c[0], c[1], c[2], alpha)


# ---------------------------------------------------------------- free play
# Wordless round buttons: a coloured disc with a darker rim and a white
# picture drawn from simple shapes (distances in pixels of a 128 px button).


def box_dist(px, py, cx, cy, hw, hh, r=0.0):
    qx, qy = abs(px - cx) - hw + r, abs(py - cy) - hh + r
    return math.hypot(max(qx, 0), max(qy, 0)) + min(max(qx, qy), 0) - r


def cover(d):
    """Coverage of a shape from its signed distance (inside negative)."""
    return 1 - smooth(-0.8, 0.8, d)


def disc_button(colour, icon, size=128):
    def pixel(x, y):
        cx = cy = size / 2
        d = math.hypot(x - cx, y - cy)
        rad = size * 0.47
        alpha = 1 - smooth(rad - 1.5, rad + 0.5, d)
        rim = smooth(rad - 7, rad - 5, d)
        base = [colour[i] * (1 - 0.35 * rim) for i in range(3)]
        hi = (1 - smooth(0, size * 0.2, math.hypot(x - cx + size * 0.16, y - cy + size * 0.18))) * 0.18
        base = [min(1, c + hi) for c in base]
        w = icon(x, y)
        # The picture is white with a soft dark edge, readable on any disc.
        shadow = icon(x - 2, y - 3) * 0.35
        out = [b * (1 - shadow) for b in base]
        out = [o * (1 - w) + 1.0 * w for o in out]
        return (out[0], out[1], out[2], alpha)
    return pixel


def hand_icon(x, y):
    d = box_dist(x, y, 64, 78, 24, 20, 14)
    for fx, top in ((46, 30), (58, 24), (70, 26), (82, 34)):
        d = min(d, seg_dist(x, y, fx, top, fx, 72) - 7)
    d = min(d, seg_dist(x, y, 40, 80, 28, 60) - 7.5)
    return cover(d)


def ball_icon(x, y):
    d = math.hypot(x - 64, y - 64)
    body = cover(d - 34)
    # Two curved seams, like a toy ball.
    seam = min(abs(math.hypot(x - 14, y - 64) - 50), abs(math.hypot(x - 114, y - 64) - 50))
    return body * (1 - 0.6 * cover(seam - 2.4))


def camera_icon(x, y):
    body = cover(box_dist(x, y, 64, 70, 40, 26, 8))
    bump = cover(box_dist(x, y, 52, 42, 14, 8, 4))
    lens = cover(math.hypot(x - 64, y - 70) - 15) - cover(math.hypot(x - 64, y - 70) - 8)
    hole = cover(math.hypot(x - 64, y - 70) - 18)
    shape = max(body, bump) * (1 - hole)
    return max(shape, max(0.0, lens))


def frame_icon(x, y):
    outer = cover(box_dist(x, y, 64, 64, 40, 32, 4))
    inner = cover(box_dist(x, y, 64, 64, 31, 23, 2))
    hill = cover(max(abs(x - 56) - 0.9 * (y - 60), y - 86)) * inner
    sun = cover(math.hypot(x - 80, y - 50) - 6) * inner
    return max(outer - inner, hill, sun)


def shutter_icon(x, y):
    d = math.hypot(x - 64, y - 64)
    return max(cover(d - 30) - cover(d - 24), cover(d - 18))


def arrow_icon(direction):
    def icon(x, y):
        if direction < 0:
            x = 128 - x
        d = min(seg_dist(x, y, 48, 36, 80, 64), seg_dist(x, y, 80, 64, 48, 92)) - 9
        return cover(d)
    return icon


def bin_icon(x, y, lift=0.0):
    """A bin; lift (degrees) tips its lid open about its right end."""
    can = cover(box_dist(x, y, 64, 76, 24, 26, 5))
    a = math.radians(lift)
    lx, ly = 96 + (x - 96) * math.cos(a) - (y - 44) * math.sin(a), \
        44 + (x - 96) * math.sin(a) + (y - 44) * math.cos(a)
    lid = cover(box_dist(lx, ly, 64, 44, 32, 5, 3))
    knob = cover(box_dist(lx, ly, 64, 36, 9, 5, 3))
    slots = max(cover(box_dist(x, y, 54, 78, 2.5, 17, 2)), cover(box_dist(x, y, 64, 78, 2.5, 17, 2)),
                cover(box_dist(x, y, 74, 78, 2.5, 17, 2)))
    return max(can * (1 - slots), lid, knob)


def save_icon(x, y):
    """An arrow down into a tray: the picture goes onto the device."""
    shaft = cover(box_dist(x, y, 64, 50, 7, 18, 3))
    head = cover(max(abs(x - 64) - (88 - y) * 0.95, y - 88, 62 - y))
    tray = cover(box_dist(x, y, 64, 96, 30, 5, 3))
    sides = max(cover(box_dist(x, y, 36, 88, 5, 12, 3)), cover(box_dist(x, y, 92, 88, 5, 12, 3)))
    return max(shaft, head, tray, sides)


FREE_PLAY = {
    "ReactionHand": ((0.98, 0.62, 0.25), hand_icon),
    "ReactionBall": ((0.36, 0.7, 0.95), ball_icon),
    "ReactionCamera": ((0.55, 0.45, 0.85), camera_icon),
    "ReactionAlbum": ((0.35, 0.75, 0.45), frame_icon),
    "Shutter": ((0.92, 0.3, 0.32), shutter_icon),
    "AlbumNext": ((0.36, 0.7, 0.95), arrow_icon(1)),
    "AlbumPrev": ((0.36, 0.7, 0.95), arrow_icon(-1)),
    # Calm grey at rest; a first tap arms it: bright red with its lid open.
    "AlbumBin": ((0.6, 0.62, 0.7), bin_icon),
    "AlbumBinArmed": ((0.93, 0.2, 0.2), lambda x, y: bin_icon(x, y, lift=-22)),
    # The grown-ups' grey, as the menu's padlock: behind the parental gate.
    "AlbumSave": ((0.62, 0.64, 0.72), save_icon),
}


def free_play_sprites():
    for name, (colour, icon) in FREE_PLAY.items():
        png(os.path.join(OUT, "%s.png" % name), 128, 128, disc_button(colour, icon))


def main():
    os.makedirs(OUT, exist_ok=True)
    png(os.path.join(OUT, "PaintBlob.png"), 128, 128, blob)
    png(os.path.join(OUT, "SelectedRing.png"), 128, 128, ring)
    png(os.path.join(OUT, "DoneTick.png"), 160, 160, tick)
    free_play_sprites()


if __name__ == "__main__":
    main()

#!/usr/bin/env python3
"""Writes what makes the browser build an installable app, from the game's
own art: the home-screen icons (the start curtain's sky with three of the
palette's paint blobs) at the sizes phones and browsers ask for, in an "any"
form with round corners and a full-bleed "maskable" form whose blobs keep
inside the mask's safe circle; the friendly "turn me" picture shown while a
phone is held upright (a phone turning onto its side under a curved arrow);
and the web app manifest, whose colours are the curtain's sky:

    python3 tools/app_icons.py

Each icon form is drawn once at 512 px and scaled down by area averaging, so
the small icons are as smooth as the big one.
"""
import json
import math
import os
import sys

sys.dont_write_bytecode = True
sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import forest_sprites as fs  # noqa: E402
import menu_content as menu  # noqa: E402

SITE = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "site")
OUT = os.path.join(SITE, "icons")
MASTER = 512
ANY_SIZES = (48, 72, 96, 144, 192, 512)
MASKABLE_SIZES = (192, 512)
APPLE_SIZE = 180
RED, YELLOW, BLUE = (menu.MENU_COLOURS[i][:3] for i in range(3))
# The arrow button's orange and the outlines' ink.
ORANGE = (1.0, 0.72, 0.2)
INK = (0.25, 0.22, 0.28)


def over(dst, colour, a):
    return tuple(dst[i] * (1 - a) + colour[i] * a for i in range(3)) + (dst[3] + (1 - dst[3]) * a,)


def paint_blob(x, y, cx, cy, diameter, colour):
    """The palette's paint blob (drawn at 128 px) tinted, centred at cx, cy: (rgb, coverage)."""
    u = (x - cx) / diameter * 128 + 64
    v = (y - cy) / diameter * 128 + 64
    if not (0 <= u < 128 and 0 <= v < 128):
        return colour, 0.0
    shade, _, _, a = fs.blob(u, v)
    # The blob's shading darkens its rim and lights a highlight: keep both on the tint.
    tinted = tuple(min(1.0, c * min(shade, 1.0) + max(0.0, shade - 0.85)) for c in colour)
    return tinted, a


def icon(maskable):
    """pixel(x, y) of a MASTER-sized icon."""
    # The maskable form keeps its picture inside the central 80 % circle.
    k = 0.78 if maskable else 1.0
    c = MASTER / 2
    blobs = [(-0.16, 0.12, 0.36, BLUE), (0.17, 0.1, 0.36, YELLOW), (0.0, -0.15, 0.42, RED)]

    def px(x, y):
        out = menu.sky(0, y / MASTER, 1, 1)
        # A soft shadow under the cluster, as the game's objects stand on blobs.
        shade = menu.cover(math.hypot((x - c) / 1.8, (y - c - MASTER * 0.3 * k) * 1.4) - MASTER * 0.16 * k,
                           MASTER * 0.06)
        out = over(out, INK, 0.12 * shade)
        for bx, by, d, colour in blobs:
            rgb, a = paint_blob(x, y, c + bx * MASTER * k, c + by * MASTER * k, d * MASTER * k, colour)
            out = over(out, rgb, a)
        if not maskable:
            # Round corners, as launchers draw icons that bring none.
            r = MASTER * 0.18
            q = max(abs(x - c) - (c - r), 0), max(abs(y - c) - (c - r), 0)
            alpha = menu.cover(math.hypot(*q) - r)
            out = out[:3] + (out[3] * alpha,)
        return out
    return px


def phone_outline(x, y, cx, cy, w, h, angle):
    """Signed distances of a phone's body and its screen, turned by angle (radians)."""
    ca, sa = math.cos(angle), math.sin(angle)
    dx, dy = x - cx, y - cy
    lx, ly = dx * ca + dy * sa, -dx * sa + dy * ca
    body = fs.box_dist(lx, ly, 0, 0, w / 2, h / 2, w * 0.16)
    screen = fs.box_dist(lx, ly, 0, 0, w / 2 - w * 0.07, h / 2 - w * 0.14, w * 0.06)
    return body, screen, (lx, ly)


def turn_me(w=512, h=512):
    """A phone tilting from upright towards its side, a curved orange arrow over it."""
    cx, cy = w * 0.5, h * 0.56

    def px(x, y):
        out = (0, 0, 0, 0)
        body, screen, (lx, ly) = phone_outline(x, y, cx, cy, w * 0.3, h * 0.52, math.radians(-18))
        out = over(out, INK, menu.cover(body, 1.2))
        out = over(out, (1, 1, 1), menu.cover(screen, 1.2))
        # On its screen, a red paint blob: the game waiting inside.
        rgb, a = paint_blob(lx + 64, ly + 64, 64, 64, w * 0.16, RED)
        out = over(out, rgb, a * menu.cover(screen, 1.2))
        # The arrow: an arc over the phone's top, its head pointing down to the right.
        ax, ay, r = cx, cy, w * 0.4
        ang = math.atan2(y - ay, x - ax)
        on_arc = -math.radians(160) < ang < -math.radians(35)
        arc = abs(math.hypot(x - ax, y - ay) - r) - w * 0.028 if on_arc else 1e9
        tip = (ax + r * math.cos(math.radians(-35)), ay + r * math.sin(math.radians(-35)))
        head = min(fs.seg_dist(x, y, tip[0] - w * 0.1, tip[1] - w * 0.02, tip[0], tip[1]),
                   fs.seg_dist(x, y, tip[0] + w * 0.02, tip[1] - w * 0.1, tip[0], tip[1])) - w * 0.028
        arrow = min(arc, head)
        out = over(out, menu.over((0, 0, 0, 0), ORANGE, 1)[:3], menu.cover(arrow, 1.2))
        return out
    return px


def render(pixel, size):
    return [[pixel(x + 0.5, y + 0.5) for x in range(size)] for y in range(size)]


def downscale(img, size):
    """Area-averaged scaling of a square image (alpha-weighted colour) to size x size."""
    n = len(img)
    f = n / size
    out = []
    for ty in range(size):
        y0, y1 = ty * f, (ty + 1) * f
        row = []
        for tx in range(size):
            x0, x1 = tx * f, (tx + 1) * f
            acc = [0.0, 0.0, 0.0, 0.0]
            total = 0.0
            for sy in range(int(y0), min(n, math.ceil(y1))):
                wy = min(y1, sy + 1) - max(y0, sy)
                for sx in range(int(x0), min(n, math.ceil(x1))):
                    wgt = wy * (min(x1, sx + 1) - max(x0, sx))
                    r, g, b, a = img[sy][sx]
                    acc[0] += r * a * wgt
                    acc[1] += g * a * wgt
                    acc[2] += b * a * wgt
                    acc[3] += a * wgt
                    total += wgt
            a = acc[3] / total
            row.append(tuple(acc[i] / acc[3] if acc[3] > 0 else 0 for i in range(3)) + (a,))
        out.append(row)
    return out


def save(path, img):
    rows = [bytes(max(0, min(255, int(v * 255 + 0.5))) for p in row for v in p) for row in img]
    fs.write_png(path, len(img[0]), len(img), rows)


def hex_colour(rgb):
    return "#" + "".join("%02x" % max(0, min(255, int(c * 255 + 0.5))) for c in rgb)


def manifest():
    # The top of the curtain's sky: the splash screen and the bars around the
    # game are the colour its first frame starts with.
    sky_top = hex_colour(menu.sky(0, 0)[:3])
    icons = [{"src": "icons/icon-%d.png" % s, "sizes": "%dx%d" % (s, s), "type": "image/png",
              "purpose": "any"} for s in ANY_SIZES]
    icons += [{"src": "icons/maskable-%d.png" % s, "sizes": "%dx%d" % (s, s),
               "type": "image/png", "purpose": "maskable"} for s in MASKABLE_SIZES]
    return {
        "name": "Fablewick", "short_name": "Fablewick",
        "description": "A colouring book that comes alive, for young children.",
        "id": "./", "start_url": "./", "scope": "./", "lang": "en",
        "display": "fullscreen", "display_override": ["fullscreen", "standalone"],
        "orientation": "landscape",
        "theme_color": sky_top, "background_color": sky_top,
        "categories": ["education", "games", "kids"],
        "icons": icons,
    }


def main():
    os.makedirs(OUT, exist_ok=True)
    for maskable, sizes in ((False, ANY_SIZES), (True, MASKABLE_SIZES + (APPLE_SIZE,))):
        master = render(icon(maskable), MASTER)
        for size in sizes:
            img = master if size == MASTER else downscale(master, size)
            name = ("apple-touch-icon" if size == APPLE_SIZE else
                    "maskable-%d" % size if maskable else "icon-%d" % size)
            save(os.path.join(OUT, name + ".png"), img)
    save(os.path.join(OUT, "turn-me.png"), render(turn_me(), 512))
    with open(os.path.join(SITE, "manifest.webmanifest"), "w") as f:
        json.dump(manifest(), f, indent=1)
        f.write("\n")


if __name__ == "__main__":
    main()

#!/usr/bin/env python3
"""Writes the way into the game: the first scene "Start" (the start-up curtain
and the persistent scene transition overlay) and the main menu "Menu" (the
level carousel, the play buttons, the grown-ups corner), with their meshes,
materials, animation controllers and UI sprites:

    python3 tools/menu_content.py

The menu's scenery groups sit on one round island; a turn spins the island
once while the old group folds away and the new one pops up item by item.
Shared scene-node and sprite helpers come from the level toolkit.
"""
import json
import math
import os
import sys

sys.dont_write_bytecode = True
sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import forest_sprites as fs  # noqa: E402
from levelkit import (INK, ROOT, WHITE, blob_material, fill_material, node,  # noqa: E402
                      r3, safe_area, sky_material, soft, ui, write)

SPRITES = os.path.join(ROOT, "sprites", "ui")

# Levels in the carousel's order, with whether they exist yet (launchers of
# the others are inert until their scene is in the scene list).
LEVELS = ["Forest", "Underwater", "Farm", "Candy"]
MENU_COLOURS = [[0.93, 0.22, 0.2, 1], [1.0, 0.85, 0.2, 1], [0.22, 0.45, 0.9, 1],
                [0.3, 0.72, 0.3, 1], [1.0, 0.56, 0.15, 1], [0.58, 0.32, 0.78, 1],
                [1.0, 0.6, 0.75, 1], [0.55, 0.8, 1.0, 1], [0.7, 0.9, 0.25, 1]]


def mesh(name):
    return "meshes/menu/%s.mesh.json" % name


def mat(name):
    return "materials/menu/%s.material.json" % name


def sprite(name):
    return "sprites/ui/%s.png" % name


def image(name, colour=WHITE, raycast=True):
    return {"type": "Image", "fields": {"sprite": sprite(name), "color": colour,
                                        "raycastTarget": raycast}}


def text(value, size, colour=INK, bold=True):
    f = {"text": value, "fontSize": size, "alignment": "MiddleCenter", "color": colour,
         "raycastTarget": False}
    if bold:
        f["fontStyle"] = "Bold"
    return {"type": "Text", "fields": f}


def translated(category, entry):
    """The component that shows entry of category in the device language; the
    store refers to texts by index, so they are looked up here by name."""
    with open(os.path.join(ROOT, "resources", "TranslationsAsset.json"), encoding="utf-8") as f:
        store = json.load(f)
    for ci, cat in enumerate(store["categories"]):
        if cat["name"] != category:
            continue
        for ei, ent in enumerate(cat["entries"]):
            if ent["name"] == entry:
                return {"type": "Corvale.Tools.Translation", "fields": {
                    "category": ci, "catName": category, "entry": ei, "entName": entry}}
    raise KeyError("%s/%s is not in the translation store" % (category, entry))


def fitted(label):
    """A text that shrinks to fit its button (translations run longer)."""
    label["fields"].update({"resizeTextForBestFit": True, "resizeTextMinSize": 18,
                            "resizeTextMaxSize": label["fields"]["fontSize"]})
    return label


def canvas_root(name, order, children, comps=None, **extra):
    n = {"name": name, "layer": 5, "components": [
        {"type": "RectTransform"},
        {"type": "Canvas", "fields": {"sortingOrder": order}},
        {"type": "CanvasScaler", "fields": {"uiScaleMode": "ScaleWithScreenSize",
                                            "referenceResolution": [1280, 720],
                                            "matchWidthOrHeight": 1}}] + (comps or []),
         "children": children}
    n.update(extra)
    return n


def stretch(name, components=None, children=None, **extra):
    """A UI object filling its parent."""
    n = {"name": name, "layer": 5, "components": [
        {"type": "RectTransform", "fields": {"anchorMin": [0, 0], "anchorMax": [1, 1],
                                             "sizeDelta": [0, 0]}}] + (components or [])}
    n.update(extra)
    if children:
        n["children"] = children
    return n


# ---------------------------------------------------------------- sprites
def cover(d, w=1.0):
    """Coverage of a shape whose signed distance (pixels, negative inside) is d."""
    return 1 - fs.smooth(-w, w, d)


def over(dst, colour, a):
    return tuple(dst[i] * (1 - a) + colour[i] * a for i in range(3)) + (max(dst[3], a),)


def round_button(inner, base, rim, size=160):
    """A round, raised button: a coloured disc with a darker rim and a white
    symbol given by inner(x, y) -> signed distance in pixels."""
    def px(x, y):
        c = size / 2
        d = math.hypot(x - c, y - c) - size * 0.46
        out = (0, 0, 0, 0)
        shadow = cover(math.hypot(x - c, y - c - size * 0.025) - size * 0.47, 3) * 0.35
        out = over(out, (0.1, 0.1, 0.15), shadow)
        out = over(out, rim, cover(d))
        out = over(out, base, cover(d + size * 0.045))
        hi = cover(math.hypot(x - c + size * 0.14, (y - c + size * 0.18) * 1.6) - size * 0.16, 6)
        out = over(out, tuple(min(1, v + 0.25) for v in base), hi * 0.5)
        out = over(out, (1, 1, 1), cover(inner(x / size, y / size) * size))
        return out
    return px


def chevron(x, y):
    # A fat arrow pointing right (rows grow downwards).
    d = min(fs.seg_dist(x, y, 0.40, 0.28, 0.62, 0.5), fs.seg_dist(x, y, 0.62, 0.5, 0.40, 0.72))
    return d - 0.075


def triangle(x, y):
    # A rounded play triangle.
    ax, ay, bx, by, cx, cy = 0.38, 0.27, 0.38, 0.73, 0.74, 0.5
    sides = [(px2 - px1) * (y - py1) - (py2 - py1) * (x - px1) for px1, py1, px2, py2 in
             ((ax, ay, cx, cy), (cx, cy, bx, by), (bx, by, ax, ay))]
    inside = all(v >= 0 for v in sides) or all(v <= 0 for v in sides)
    d = min(fs.seg_dist(x, y, ax, ay, bx, by), fs.seg_dist(x, y, bx, by, cx, cy),
            fs.seg_dist(x, y, cx, cy, ax, ay))
    return (-d if inside else d) - 0.04


def house(x, y):
    # A house: a roof triangle over a square body with a door cut out.
    roof = min(fs.seg_dist(x, y, 0.2, 0.5, 0.5, 0.22),
               fs.seg_dist(x, y, 0.5, 0.22, 0.8, 0.5)) - 0.055
    bx = max(abs(x - 0.5) - 0.2, abs(y - 0.6) - 0.16)
    door = max(abs(x - 0.5) - 0.06, abs(y - 0.68) - 0.09)
    return min(roof, max(bx, -door))


def padlock(x, y):
    body = max(abs(x - 0.5) - 0.17, abs(y - 0.6) - 0.13) - 0.02
    shackle = abs(math.hypot(x - 0.5, (y - 0.45) * 1.0) - 0.12) - 0.035
    if y > 0.47:
        shackle = 1
    return min(body, shackle)


def cross(x, y):
    return min(fs.seg_dist(x, y, 0.33, 0.33, 0.67, 0.67),
               fs.seg_dist(x, y, 0.67, 0.33, 0.33, 0.67)) - 0.06


def envelope(x, y):
    box = abs(max(abs(x - 0.5) - 0.22, abs(y - 0.5) - 0.15)) - 0.03
    flap = min(fs.seg_dist(x, y, 0.28, 0.35, 0.5, 0.52),
               fs.seg_dist(x, y, 0.5, 0.52, 0.72, 0.35)) - 0.03
    return min(box, flap)


def star(x, y):
    a = math.atan2(y - 0.52, x - 0.5) + math.pi / 2
    r = math.hypot(x - 0.5, y - 0.52)
    k = (math.cos(a * 5) + 1) / 2
    return r - (0.13 + 0.12 * k)


def bag(x, y):
    body = max(abs(x - 0.5) - 0.19, abs(y - 0.58) - 0.15) - 0.02
    handle = abs(math.hypot(x - 0.5, y - 0.42) - 0.1) - 0.03
    if y > 0.43:
        handle = 1
    return min(body, handle)


def curtain(x, y, w=512, h=256):
    # Soft folds of a painted curtain (the right half); its inner (left) edge
    # is scalloped and trimmed in gold.
    u, v = x / w, y / h
    fold = 0.5 + 0.5 * math.sin(u * math.pi * 14)
    base = (0.55 + 0.25 * fold, 0.22 + 0.1 * fold, 0.45 + 0.18 * fold)
    d = u - (0.02 + 0.012 * (1 + math.sin(v * math.pi * 8)))
    # The hem blends into the cloth over a texel or two: a hard step shows as
    # stairs once the sprite is stretched over a tall screen.
    t = fs.smooth(0.022, 0.028, d)
    c = tuple((1.0, 0.78, 0.3)[i] * (1 - t) + base[i] * t for i in range(3))
    # The outer edge is clear too: the sampler wraps, and an opaque outer
    # column would bleed a thin line into the clear inner margin.
    outer = 1 - fs.smooth(w - 3, w - 2, x)
    return c + (fs.smooth(-0.002, 0.002, d) * outer,)


def mirrored(pixel, w):
    return lambda x, y: pixel(w - x, y)


def sky(x, y, w=4, h=256):
    t = y / h
    top, bottom = (0.45, 0.72, 0.98), (0.98, 0.9, 0.82)
    return tuple(top[i] * (1 - t) + bottom[i] * t for i in range(3)) + (1,)


def banner(x, y, w=640, h=200):
    # A painted ribbon with swallow-tail ends and a brushed rim.
    u, v = x / w, y / h
    wave = 0.04 * math.sin(u * math.pi * 2)
    top, bottom = 0.16 + wave, 0.84 + wave
    tail = min(u, 1 - u)
    notch = 0.12 - abs(v - 0.5 - wave) * 0.25
    inside = top < v < bottom and tail > notch
    if not inside:
        return (0, 0, 0, 0)
    rim = min(v - top, bottom - v, (tail - notch) * 2)
    c = (0.96, 0.42, 0.38) if rim > 0.06 else (0.78, 0.25, 0.28)
    streak = 0.04 * math.sin(v * 60 + u * 7)
    return tuple(min(1, ch + streak) for ch in c) + (1,)


# The card is drawn at twice the size it shows at 720p and sliced: its corners
# keep their round shape and crisp edge on a panel of any size.
CARD_SIZE, CARD_RADIUS, CARD_MARGIN = 512, 80, 12
CARD_BORDER = 96  # covers margin and corner


def panel(x, y, w=CARD_SIZE, h=CARD_SIZE):
    # A rounded white card.
    r, m = CARD_RADIUS, CARD_MARGIN
    dx = max(abs(x - w / 2) - (w / 2 - r - m), 0)
    dy = max(abs(y - h / 2) - (h / 2 - r - m), 0)
    d = math.hypot(dx, dy) - r
    a = cover(d, 1.5)
    return (1, 0.98, 0.94, a)


def card_image(colour=WHITE, raycast=True):
    """The card sprite sliced over an element of any size."""
    return {"type": "Image", "fields": {"sprite": "sprites/ui/Card.sprite.json", "type": "Sliced",
                                        "color": colour, "raycastTarget": raycast}}


def make_sprites():
    os.makedirs(SPRITES, exist_ok=True)
    buttons = {
        "Arrow": (chevron, (1.0, 0.72, 0.2), (0.82, 0.5, 0.1)),
        "Play": (triangle, (0.3, 0.78, 0.35), (0.18, 0.52, 0.24)),
        "House": (house, (1.0, 0.6, 0.3), (0.8, 0.4, 0.18)),
        "GrownUps": (padlock, (0.62, 0.64, 0.72), (0.45, 0.46, 0.55)),
        "Close": (cross, (0.93, 0.35, 0.35), (0.7, 0.2, 0.22)),
        "Mail": (envelope, (0.35, 0.6, 0.95), (0.2, 0.4, 0.75)),
        "Star": (star, (1.0, 0.78, 0.2), (0.8, 0.55, 0.1)),
        "Store": (bag, (0.58, 0.4, 0.85), (0.4, 0.25, 0.65)),
    }
    buttons["ArrowLeft"] = (lambda x, y: chevron(1 - x, y),) + buttons["Arrow"][1:]
    for name, (shape, base, rim) in buttons.items():
        fs.png(os.path.join(SPRITES, name + ".png"), 160, 160, round_button(shape, base, rim))
    fs.png(os.path.join(SPRITES, "CurtainRight.png"), 512, 256, curtain)
    fs.png(os.path.join(SPRITES, "CurtainLeft.png"), 512, 256, mirrored(curtain, 512))
    fs.png(os.path.join(SPRITES, "Sky.png"), 4, 256, sky)
    fs.png(os.path.join(SPRITES, "Banner.png"), 640, 200, banner)
    fs.png(os.path.join(SPRITES, "Card.png"), CARD_SIZE, CARD_SIZE, panel)
    write("sprites/ui/Card.sprite.json", {"texture": "sprites/ui/Card.png",
                                          "border": [CARD_BORDER] * 4, "pixelsPerUnit": 200})


# ---------------------------------------------------------------- meshes and materials
MESHES = {
    "Island": {"primitive": "Lathe", "segments": 144, "profile": [
        [0, -0.6], [4.6, -0.6], [5.2, -0.2], [5.4, 0.0], [5.3, 0.12], [0, 0.14]]},
    "Sphere": {"primitive": "Sphere", "radius": 0.5, "segments": 24, "rings": 12},
    "Cone": {"primitive": "Cone", "radius": 0.5, "height": 1.0, "segments": 20},
    "Cylinder": {"primitive": "Cylinder", "radius": 0.5, "height": 1.0, "segments": 24},
    "Box": {"primitive": "Box", "size": [1, 1, 1]},
    "Disc": {"primitive": "Cylinder", "radius": 0.5, "height": 0.04, "segments": 40},
    "Torus": {"primitive": "Torus", "majorRadius": 0.35, "minorRadius": 0.15, "segments": 28, "sides": 12},
    "Cap": {"primitive": "Lathe", "segments": 28, "profile": [
        [0, 0.0], [0.9, 0.02], [1.0, 0.12], [0.85, 0.45], [0.5, 0.7], [0, 0.78]]},
    "Stem": {"primitive": "Lathe", "segments": 20, "profile": [
        [0, 0], [0.36, 0], [0.3, 0.3], [0.26, 0.8], [0, 0.82]]},
    "Shell": {"primitive": "Lathe", "segments": 28, "profile": [
        [0, 0], [0.55, 0.02], [0.6, 0.12], [0.45, 0.35], [0, 0.42]]},
    "Wrapper": {"primitive": "Lathe", "segments": 16, "profile": [
        [0, 0], [0.38, 0], [0.52, 0.5], [0, 0.5]]},
    "Icing": {"primitive": "Lathe", "segments": 24, "profile": [
        [0, 0], [0.58, 0.0], [0.6, 0.1], [0.5, 0.28], [0.32, 0.42], [0.2, 0.6], [0, 0.66]]},
    "Haystack": {"primitive": "Lathe", "segments": 24, "profile": [
        [0, 0], [0.8, 0], [0.85, 0.3], [0.7, 0.75], [0.4, 1.0], [0, 1.08]]},
    # A thin crescent: the lower half of a ring, for smiles.
    "Smile": {"primitive": "Extrusion", "depth": 0.2, "outline": [
        [round(r * math.cos(math.radians(a)), 4), round(r * math.sin(math.radians(a)), 4)]
        for r, angles in ((0.5, range(20, 161, 10)), (0.38, range(160, 19, -10))) for a in angles]},
    "Roof": {"primitive": "Extrusion", "depth": 1.7, "outline": [
        [-1.1, 0], [1.1, 0], [1.1, 0.1], [0.08, 0.9], [-0.08, 0.9], [-1.1, 0.1]]},
    "Sky": {"primitive": "Sphere", "radius": 300, "segments": 32, "rings": 16},
}

MATERIALS = {
    "Fill": fill_material(1, 2),
    "Outline": {"shader": "Outline", "cull": "front",
                "properties": {"_Color": INK, "_Width": 0.03}},
    "Grass": soft([0.56, 0.8, 0.42, 1], 0.0, 0.6, (0.75, 0.85, 0.6)),
    "Earth": soft([0.72, 0.55, 0.38, 1], 0.0, 0.6),
    "Water": soft([0.45, 0.72, 0.95, 1], 0.3, 0.6, (0.7, 0.85, 1.0)),
    "Sand": soft([0.98, 0.88, 0.64, 1], 0.0, 0.6),
    "Pastel": soft([1.0, 0.82, 0.9, 1], 0.1, 0.6),
    "Hay": soft([0.95, 0.8, 0.35, 1], 0.0, 0.6),
    "Pink": soft([1.0, 0.72, 0.76, 1], 0.15, 0.6),
    "Leaf": soft([0.36, 0.68, 0.32, 1], 0.05, 0.6),
    "LeafLight": soft([0.5, 0.78, 0.36, 1], 0.05, 0.6),
    "Seaweed": soft([0.3, 0.7, 0.5, 1], 0.1, 0.6),
    "Bark": soft([0.62, 0.44, 0.3, 1], 0.05, 0.6),
    "Cream": soft([1.0, 0.97, 0.9, 1], 0.2, 0.6),
    "Stick": soft([0.98, 0.96, 0.92, 1], 0.1, 0.6),
    "Ink": soft([0.16, 0.14, 0.18, 1], 0.6, 0.3),
    "Cloud": soft([1, 1, 1, 1], 0.0, 0.9, (0.85, 0.9, 1.0)),
    # Bluer than a level's sky, and graded on down to the island: the menu's
    # camera looks down, so a gradient that stopped at the horizon left a band.
    "Sky": sky_material([0.3, 0.58, 0.93, 1], [0.74, 0.87, 0.99, 1], [1.0, 0.9, 0.75, 1], drop=0.35),
    "Blob": blob_material([0.16, 0.3, 0.12, 0.4]),
}


def renderer(mesh_name, material):
    return [{"type": "MeshFilter", "fields": {"sharedMesh": mesh(mesh_name)}},
            {"type": "MeshRenderer", "fields": {"sharedMaterials": [mat(material)]}}]


def piece(name, mesh_name, material, pos=(0, 0, 0), rot=(0, 0, 0), scale=(1, 1, 1),
          outline=True, children=None):
    kids = list(children or [])
    if outline:
        kids.insert(0, node(name + " Outline", tag="NonFill",
                            components=renderer(mesh_name, "Outline")))
    return node(name, pos, rot, scale, renderer(mesh_name, material), kids or None)


def decorated(name, mesh_name, pos=(0, 0, 0), rot=(0, 0, 0), scale=(1, 1, 1), touchable=True):
    """A menu object: a fill-material piece that takes a random colour on
    unfold and floods with a new one when touched."""
    comps = renderer(mesh_name, "Fill") + [
        {"type": "BoxCollider"},
        {"type": "Corvale.Fablewick.ObjectMenu",
         "fields": {"isTouchable": touchable, "time": 0.8, "timeMultiplier": 2.0}}]
    return node(name, pos, rot, scale, comps, [
        node(name + " Outline", tag="NonFill", components=renderer(mesh_name, "Outline"))])


def item(name, pos, yaw, children, key):
    """One carousel item: a holder whose controller pops it up and folds it away."""
    return node(name, pos, (0, yaw, 0), id=key, components=[
        {"type": "Animator", "fields": {"runtimeAnimatorController":
                                        "animations/menu/MenuItem.controller.json"}}],
        children=children)


def shadow(size):
    return node("Shadow", (0, 0.02, 0), (90, 0, 0), (size, size * 0.8, 1), renderer("Disc", "Blob"))


def face(at, size):
    """Two eyes with a glint and a smile on a front surface at `at` (facing -z)."""
    x, y, z = at
    out = []
    for side in (-1, 1):
        out.append(piece("Eye %s" % ("Left" if side < 0 else "Right"), "Sphere", "Ink",
                         (x + side * 0.3 * size, y + 0.12 * size, z), scale=(0.2 * size, 0.24 * size, 0.1),
                         outline=False, children=[
                             piece("Glint", "Sphere", "Cream", (-0.18, 0.22, -0.4), scale=(0.35, 0.3, 0.3),
                                   outline=False)]))
    out.append(piece("Smile", "Smile", "Ink", (x, y - 0.12 * size, z - 0.01), (0, 0, 180),
                     (0.42 * size, 0.42 * size, 0.1), outline=False))
    return out


def tree(scale):
    return [shadow(1.6),
            piece("Trunk", "Cylinder", "Bark", (0, 0.6, 0), scale=(0.35, 1.2, 0.35)),
            decorated("Canopy", "Sphere", (0, 1.7, 0), scale=(1.5 * scale, 1.35 * scale, 1.5 * scale))]


def forest_group():
    return [
        ("Forest Ground", (0, 0.1, 0.6), 0, [node("Patch", (0, 0, 0), (0, 0, 0), (6.4, 1, 5.0),
                                                  renderer("Disc", "Grass"))]),
        ("Tree Left", (-2.3, 0.1, 1.2), 20, tree(1.0)),
        ("Tree Right", (2.5, 0.1, 1.6), -30, tree(1.15)),
        ("Mushroom", (0.1, 0.1, -0.3), 10, [
            shadow(1.4),
            piece("Stem", "Stem", "Cream", scale=(1.1, 1.1, 1.1)),
            decorated("Cap", "Cap", (0, 0.75, 0), scale=(1.1, 1.1, 1.1)),
            piece("Spot 1", "Sphere", "Cream", (0.38, 1.45, -0.5), scale=(0.3, 0.2, 0.3),
                  outline=False),
            piece("Spot 2", "Sphere", "Cream", (-0.5, 1.38, -0.42), scale=(0.26, 0.18, 0.26),
                  outline=False)]),
        ("Bush", (-1.2, 0.1, -1.6), 0, [
            decorated("Bush Ball", "Sphere", (0, 0.35, 0), scale=(0.9, 0.7, 0.9)),
            piece("Bush Leaf", "Sphere", "LeafLight", (0.5, 0.28, 0.1), scale=(0.6, 0.5, 0.6))]),
    ]


def underwater_group():
    def seaweed(h):
        return [piece("Blade %d" % i, "Cone", "Seaweed", (0.25 * math.sin(i * 2.1), h * 0.5,
                                                         0.25 * math.cos(i * 2.1)),
                      (6 * math.sin(i), 0, 8 * math.cos(i)), (0.3, h, 0.3)) for i in range(3)]
    return [
        ("Sea Ground", (0, 0.1, 0.6), 0, [node("Pool", (0, 0, 0), (0, 0, 0), (6.6, 1, 5.2),
                                               renderer("Disc", "Water")),
                                          node("Sand", (0, 0.02, -0.2), (0, 0, 0), (4.2, 1, 3.0),
                                               renderer("Disc", "Sand"))]),
        ("Seaweed Left", (-2.5, 0.1, 1.3), 0, seaweed(2.2)),
        ("Seaweed Right", (2.6, 0.1, 1.5), 40, seaweed(1.8)),
        ("Fish", (0.2, 1.25, -0.1), -15, [
            decorated("Fish Body", "Sphere", scale=(1.5, 1.0, 0.7)),
            decorated("Fish Tail", "Cone", (0.95, 0, 0), (0, 0, 90), (0.7, 0.6, 0.3)),
            piece("Eye", "Sphere", "Ink", (-0.5, 0.15, -0.3), scale=(0.16, 0.16, 0.1),
                  outline=False)]),
        ("Shell", (-0.9, 0.1, -1.5), 30, [decorated("Shell Cup", "Shell", scale=(1.3, 1.0, 1.3))]
         + face((0, 0.32, -0.62), 0.55)),
    ]


def pig():
    """A round pig facing the camera: body, head, snout, ears, legs and a face."""
    legs = [piece("Leg %d" % i, "Cylinder", "Pink", (x, 0.16, z), scale=(0.28, 0.32, 0.28))
            for i, (x, z) in enumerate([(-0.35, -0.25), (0.35, -0.25), (-0.35, 0.3), (0.35, 0.3)])]
    ears = [piece("Ear %s" % ("Left" if side < 0 else "Right"), "Cone", "Pink",
                  (side * 0.28, 1.2, -0.45), (-20, 0, side * -25), (0.22, 0.26, 0.12))
            for side in (-1, 1)]
    return [shadow(1.3)] + legs + ears + [
        decorated("Pig Body", "Sphere", (0, 0.62, 0.1), scale=(1.1, 0.85, 1.3)),
        decorated("Pig Head", "Sphere", (0, 0.88, -0.5), scale=(0.78, 0.72, 0.7)),
        piece("Snout", "Cylinder", "Pink", (0, 0.8, -0.86), (90, 0, 0), (0.32, 0.1, 0.24),
              children=[piece("Nostril %d" % i, "Sphere", "Ink", (x, 0.5, 0), scale=(0.16, 0.2, 0.3),
                              outline=False) for i, x in enumerate((-0.22, 0.22))])] + [
        piece("Eye %s" % ("Left" if side < 0 else "Right"), "Sphere", "Ink",
              (side * 0.2, 1.02, -0.8), scale=(0.1, 0.12, 0.06), outline=False)
        for side in (-1, 1)]


def farm_group():
    return [
        ("Farm Ground", (0, 0.1, 0.6), 0, [node("Yard", (0, 0, 0), (0, 0, 0), (6.4, 1, 5.0),
                                                renderer("Disc", "Earth"))]),
        ("Barn", (-0.6, 0.1, 1.0), 15, [
            shadow(2.6),
            decorated("Barn Walls", "Box", (0, 0.75, 0), scale=(2.0, 1.5, 1.6)),
            decorated("Barn Roof", "Roof", (0, 1.5, 0), scale=(1.05, 1.0, 1.0)),
            piece("Barn Door", "Box", "Cream", (0, 0.5, -0.82), scale=(0.7, 1.0, 0.05))]),
        ("Haystack", (1.9, 0.1, -0.6), 0, [shadow(1.6), decorated("Hay", "Haystack")]),
        ("Pig", (-1.9, 0.1, -1.3), 25, pig()),
    ]


def candy_group():
    def lollipop(h):
        return [piece("Stick", "Cylinder", "Stick", (0, h * 0.5, 0), scale=(0.09, h, 0.09)),
                decorated("Candy", "Torus", (0, h + 0.2, 0), (90, 0, 0), (1.0, 1.0, 1.0))]
    return [
        ("Candy Ground", (0, 0.1, 0.6), 0, [node("Icing Floor", (0, 0, 0), (0, 0, 0),
                                                 (6.4, 1, 5.0), renderer("Disc", "Pastel"))]),
        ("Cupcake", (0.0, 0.1, -0.2), 0, [
            shadow(1.6),
            decorated("Cupcake Wrapper", "Wrapper", scale=(1.5, 1.4, 1.5)),
            decorated("Cupcake Icing", "Icing", (0, 0.68, 0), scale=(1.4, 1.4, 1.4)),
            decorated("Cherry", "Sphere", (0, 1.62, 0), scale=(0.32, 0.32, 0.32))]),
        ("Lollipop Left", (-2.3, 0.1, 1.1), 20, lollipop(1.6)),
        ("Lollipop Right", (2.4, 0.1, 1.3), -20, lollipop(2.0)),
    ]


GROUPS = {"Forest": forest_group, "Underwater": underwater_group, "Farm": farm_group,
          "Candy": candy_group}


# ---------------------------------------------------------------- animation controllers
def clip(name, length, curves, events=None, loop=False):
    c = {"name": name, "length": length, "loop": loop, "curves": curves}
    if events:
        c["events"] = events
    return c


def keys(path, prop, pairs, interpolation="smooth"):
    return {"path": path, "type": "Transform", "property": prop, "interpolation": interpolation,
            "keys": [{"time": t, "value": v} for t, v in pairs]}


def trig(to, parameter, duration=0):
    return {"to": to, "duration": duration, "conditions": [{"parameter": parameter, "mode": "If"}]}


def after(to):
    return {"to": to, "duration": 0, "exitTime": 1.0}


def menu_item_controller():
    """Hidden -> Popping -> Shown -> Folding -> Hidden. A fold of a hidden item
    and an unfold of a shown one are used up where they land."""
    zero, one = [0, 0, 0], [1, 1, 1]
    return {
        "parameters": [{"name": "Fold", "type": "Trigger"}, {"name": "Unfold", "type": "Trigger"}],
        "clips": {
            "Hidden": clip("Hidden", 0.1, [keys("", "localScale", [(0, zero), (0.1, zero)])]),
            "Pop": clip("Pop", 0.5, [keys("", "localScale", [
                (0, zero), (0.26, [1.18, 1.18, 1.18]), (0.38, [0.94, 0.94, 0.94]), (0.5, one)])]),
            "Shown": clip("Shown", 0.1, [keys("", "localScale", [(0, one), (0.1, one)])]),
            "Fold": clip("Fold", 0.3, [keys("", "localScale", [
                (0, one), (0.08, [1.1, 1.1, 1.1]), (0.3, zero)])]),
        },
        "layers": [{"name": "Base Layer", "defaultState": "Hidden", "states": [
            {"name": "Hidden", "clip": "Hidden", "loop": True,
             "transitions": [trig("Popping", "Unfold"), trig("Hidden", "Fold")]},
            {"name": "Popping", "clip": "Pop",
             "transitions": [trig("Folding", "Fold"), after("Shown")]},
            {"name": "Shown", "clip": "Shown", "loop": True,
             "transitions": [trig("Folding", "Fold"), trig("Shown", "Unfold")]},
            {"name": "Folding", "clip": "Fold",
             "transitions": [trig("Popping", "Unfold"), after("Hidden")]},
        ]}]}


TURN = 1.2  # seconds of one carousel turn; the new group unfolds half-way


def carousel_controller():
    def spin(name, degrees, method):
        return clip(name, TURN, [keys("Stage", "localEulerAngles", [
            (0, [0, 0, 0]), (TURN, [0, degrees, 0])])],
            events=[{"time": 0.02, "function": method, "int": 1},
                    {"time": TURN / 2, "function": method, "int": 0}])
    return {
        "parameters": [{"name": "Left", "type": "Trigger"}, {"name": "Right", "type": "Trigger"}],
        "clips": {"TurnRight": spin("TurnRight", -360, "TurnRight"),
                  "TurnLeft": spin("TurnLeft", 360, "TurnLeft")},
        "layers": [{"name": "Base Layer", "defaultState": "Idle", "states": [
            {"name": "Idle", "length": 1, "loop": True,
             "transitions": [trig("Turning Right", "Right"), trig("Turning Left", "Left")]},
            {"name": "Turning Right", "clip": "TurnRight", "transitions": [after("Idle")]},
            {"name": "Turning Left", "clip": "TurnLeft", "transitions": [after("Idle")]},
        ]}]}


CLOSE, OPEN = 0.55, 0.6
# The curtains overlap well past the middle, so their scalloped edges leave no gap.
# Closed, each curtain passes the centre by its clear margin plus half its hem,
# so the hem the child sees (the right curtain's, drawn on top) is centred.
CURTAIN_OPEN, CURTAIN_SHUT = 1000, 86


def transition_controller():
    """The overlay's two curtains slide together (Close) and apart (Open)."""
    def slide(name, length, left0, left1):
        return clip(name, length, [
            keys("Left Curtain", "localPosition.x", [(0, -left0), (length, -left1)]),
            keys("Right Curtain", "localPosition.x", [(0, left0), (length, left1)])])
    return {
        "parameters": [{"name": "Close", "type": "Trigger"}, {"name": "Open", "type": "Trigger"}],
        "clips": {"Opened": slide("Opened", 0.1, CURTAIN_OPEN, CURTAIN_OPEN),
                  "Closing": slide("Closing", CLOSE, CURTAIN_OPEN, -CURTAIN_SHUT),
                  "Closed": slide("Closed", 0.1, -CURTAIN_SHUT, -CURTAIN_SHUT),
                  "Opening": slide("Opening", OPEN, -CURTAIN_SHUT, CURTAIN_OPEN)},
        "layers": [{"name": "Base Layer", "defaultState": "Opened", "states": [
            {"name": "Opened", "clip": "Opened", "loop": True,
             "transitions": [trig("Closing", "Close")]},
            {"name": "Closing", "clip": "Closing", "transitions": [after("Closed")]},
            {"name": "Closed", "clip": "Closed", "loop": True,
             "transitions": [trig("Opening", "Open")]},
            {"name": "Opening", "clip": "Opening", "transitions": [after("Opened")]},
        ]}]}


def start_controller():
    """The start-up curtain: the banner pops in ("In"), then everything slides
    up and away over the menu ("Out")."""
    return {
        "parameters": [{"name": "In", "type": "Trigger"}, {"name": "Out", "type": "Trigger"}],
        "clips": {
            "Waiting": clip("Waiting", 0.1, [keys("Backdrop/Banner", "localScale", [
                (0, [0, 0, 0]), (0.1, [0, 0, 0])])]),
            "In": clip("In", 0.8, [keys("Backdrop/Banner", "localScale", [
                (0, [0, 0, 0]), (0.45, [1.12, 1.12, 1]), (0.62, [0.96, 0.96, 1]),
                (0.8, [1, 1, 1])])]),
            "Out": clip("Out", 1.3, [
                keys("Backdrop/Banner", "localScale", [(0, [1, 1, 1]), (1.3, [1, 1, 1])]),
                keys("Backdrop", "localPosition.y", [(0, 0), (0.25, -30), (1.3, 900)])]),
        },
        "layers": [{"name": "Base Layer", "defaultState": "Waiting", "states": [
            {"name": "Waiting", "clip": "Waiting", "loop": True, "transitions": [trig("In", "In")]},
            {"name": "In", "clip": "In", "transitions": [trig("Out", "Out")]},
            {"name": "Out", "clip": "Out"},
        ]}]}


# ---------------------------------------------------------------- scenes
def transition_overlay():
    """The persistent scene transition: two curtains over everything but the gate."""
    def half(name, side):
        return ui(name, [0.5, 0.5], [1 if side < 0 else 0, 0.5], [1800, 800],
                  [side * CURTAIN_OPEN, 0],
                  [{"type": "Image", "fields": {
                      "sprite": sprite("CurtainLeft" if side < 0 else "CurtainRight"),
                      "color": WHITE, "raycastTarget": True}}])
    return canvas_root("Transition", 30000, [
        stretch("Curtains", [{"type": "Animator", "fields": {
            "runtimeAnimatorController": "animations/menu/Transition.controller.json"}}],
            [half("Left Curtain", -1), half("Right Curtain", 1)], id="curtains")],
        comps=[{"type": "Corvale.Tools.Transition", "fields": {
            "delay": 1.5, "inTrigger": {"item": {"ref": "curtains"}, "trigger": "Close"},
            "outTrigger": {"item": {"ref": "curtains"}, "trigger": "Open"}}}])


def start_scene():
    blobs = []
    for i, (x, y, s) in enumerate([(-470, 210, 90), (500, 230, 70), (-520, -220, 80),
                                   (460, -200, 100), (-300, -290, 50), (330, 300, 44)]):
        blobs.append(ui("Paint Drop %d" % (i + 1), [0.5, 0.5], [0.5, 0.5], [s, s], [x, y], [
            {"type": "Image", "fields": {"sprite": "sprites/forest/PaintBlob.png",
                                         "color": MENU_COLOURS[i % len(MENU_COLOURS)],
                                         "raycastTarget": False}}]))
    curtain = canvas_root("Start Curtain", 20000, [
        stretch("Backdrop", [{"type": "Image", "fields": {"color": [1, 1, 1, 0],
                                                          "raycastTarget": True}}], [
            stretch("Sky", [image("Sky", raycast=False)],
                    transform={"position": [0, 0, 0], "rotation": [0, 0, 0],
                               "scale": [1.2, 1.2, 1]}),
        ] + blobs + [
            ui("Banner", [0.5, 0.5], [0.5, 0.5], [760, 236], [0, 20], [image("Banner", raycast=False)],
               children=[ui("Title", [0.5, 0.5], [0.5, 0.5], [700, 160], [0, 4],
                            [text("Fablewick", 108, [1, 0.98, 0.92, 1])])])])],
        comps=[{"type": "Animator", "fields": {
            "runtimeAnimatorController": "animations/menu/Start.controller.json"}},
               {"type": "Corvale.Tools.LoadScene", "fields": {"sceneToLoad": "Menu"}}])
    return {"objects": [
        node("Main Camera", (0, 1, -10), tag="MainCamera", components=[
            {"type": "Camera", "fields": {"backgroundColor": [0.62, 0.8, 0.97, 1]}}]),
        transition_overlay(),
        curtain,
    ]}


BLOP = {"target": {"ref": "menu_feedback", "component": "Corvale.Tools.TouchCovfefe"},
        "method": "StartAudio", "argument": 1}


def arrow(name, side, trigger):
    return safe_area(ui(name, [0.5 + 0.5 * side, 0.5], [0.5, 0.5], [150, 150], [-side * 110, -40], [
        image("Arrow" if side > 0 else "ArrowLeft"), {"type": "Button", "fields": {"onClick": [
            {"target": {"ref": "carousel", "component": "Animator"}, "method": "SetTrigger",
             "argument": trigger}, BLOP]}}]))


def built(level):
    return os.path.exists(os.path.join(ROOT, "scenes", level + ".scene.json"))


def play_button(level):
    """The big play button of a level; grey while the level is still to be built
    (its launcher is inert until the level is in the scene list)."""
    key = "play_%s" % level.lower()
    tint = WHITE if built(level) else [0.62, 0.62, 0.66, 1]
    return safe_area(ui("Play %s" % level, [0.5, 0], [0.5, 0.5], [180, 180], [0, 120], [
        image("Play", tint), {"type": "Button", "fields": {"onClick": [BLOP]}},
        {"type": "Corvale.Fablewick.LoadLevel", "fields": {"scene": level}},
        {"type": "Animator", "fields": {"runtimeAnimatorController":
                                        "animations/menu/MenuItem.controller.json"}}], id=key))


# The grown-ups corner's labels: one size for the row in every language, on up
# to two lines, each label narrower than the step between the buttons.
LINK_STEP, LINK_LABEL, LINK_TEXT = 240, (220, 72), 26


def icon_button(name, sprite_name, label, comps, pos, on_click=None, words=None):
    button = {"type": "Button"}
    if on_click:
        button["fields"] = {"onClick": on_click}
    shown = [text(label, LINK_TEXT)] + ([translated(*words)] if words else [])
    return ui(name, [0.5, 0.5], [0.5, 0.5], [150, 150], pos, [image(sprite_name), button] + comps,
              children=[ui("Label", [0.5, 0], [0.5, 1], list(LINK_LABEL), [0, -6], shown)])


def grown_ups():
    """The grown-ups corner: a small padlock opens a panel of links, every one
    behind the parental gate."""
    panel = stretch("Grown-ups Panel", [
        {"type": "Image", "fields": {"color": [0.1, 0.1, 0.18, 0.55], "raycastTarget": True}},
        {"type": "Corvale.Tools.BackButtonRegister",
         "fields": {"toRegister": [{"ref": "grownups_panel"}]}}], [
        ui("Card", [0.5, 0.5], [0.5, 0.5], [820, 440], [0, 0], [card_image()],
           children=[
               ui("Title", [0.5, 1], [0.5, 1], [700, 80], [0, -24],
                  [text("For grown-ups", 48), translated("ParentalGate", "Title")]),
               icon_button("Support", "Mail", "Contact us",
                           [{"type": "Corvale.Tools.SendMail"}], [-LINK_STEP, -10],
                           words=("Menu", "Contact")),
               icon_button("Rate", "Star", "Rate us", [], [0, -10], on_click=[
                   {"target": {"ref": "rateme", "component": "Corvale.Tools.RateMe"},
                    "method": "StartRateMe"}], words=("Menu", "RateUs")),
               icon_button("Store", "Store", "Store page",
                           [{"type": "Corvale.Tools.LaunchLink", "fields": {
                               "link": "https://play.google.com/store/apps/details?id="
                                       "com.corvale.fablewick"}}], [LINK_STEP, -10],
                           words=("Menu", "StorePage")),
               ui("Close", [1, 1], [0.5, 0.5], [90, 90], [-20, -20], [
                   image("Close"), {"type": "Button", "fields": {"onClick": [
                       {"target": {"ref": "grownups_panel",
                                   "component": "Corvale.Tools.BackButtonRegister"},
                        "method": "ManualResolve"}]}}])])],
        id="grownups_panel", active=False)
    rate = rate_prompt()
    corner = safe_area(ui("Grown-ups", [1, 1], [1, 1], [84, 84], [-22, -22], [
        image("GrownUps"), {"type": "Button", "fields": {"onClick": [
            {"target": {"ref": "grownups_panel"}, "method": "SetActive", "argument": True},
            BLOP]}}]))
    return [corner, panel, rate]


# The prompt's three answers share one text size, the largest at which all
# three fit their buttons on one line in the language shown
# (tests/src/navigation/RatePromptTest.cpp checks every language).
RATE_ANSWER = {"size": [268, 96], "step": 288, "text": 30, "least": 18, "inset": 20}


def rate_prompt():
    def page(name, key, question, method, words):
        answers = []
        w, h = RATE_ANSWER["size"]
        inset = RATE_ANSWER["inset"]
        for i, (label, word, colour) in enumerate([("Yes", "yes", [0.3, 0.78, 0.35, 1]),
                                                   ("No", "no", [0.93, 0.45, 0.4, 1]),
                                                   ("Later", "quit", [0.62, 0.64, 0.72, 1])]):
            said = stretch("Label", [dict(text(label, RATE_ANSWER["text"], [1, 1, 1, 1]),
                                          id="%s_%s" % (key, word)),
                                     translated("RateMe", words[i + 1])])
            # Clear of the rounded ends.
            said["components"][0]["fields"]["sizeDelta"] = [-2 * inset, 0]
            answers.append(ui(label, [0.5, 0], [0.5, 0], [w, h],
                              [(i - 1) * RATE_ANSWER["step"], 36], [
                card_image(colour),
                {"type": "Button", "fields": {"onClick": [
                    {"target": {"ref": "rateme", "component": "Corvale.Tools.RateMe"},
                     "method": method, "argument": word}]}}],
                children=[said]))
        width = 2 * RATE_ANSWER["step"] + w + 40
        one_size = {"type": "Corvale.Tools.SharedTextSize", "fields": {
            "texts": [{"ref": "%s_%s" % (key, word)}
                      for word in ("yes", "no", "quit")],
            "maxSize": RATE_ANSWER["text"], "minSize": RATE_ANSWER["least"]}}
        return ui(name, [0.5, 0.5], [0.5, 0.5], [width, 380], [0, 0], [card_image(), one_size],
                  children=[ui("Question", [0.5, 1], [0.5, 1], [width - 80, 180], [0, -30],
                               [text(question, 42), translated("RateMe", words[0])])] + answers,
                  id=key, active=False)
    # The back key answers "later", as the prompt's own button does.
    return stretch("Rate Prompt", [
        {"type": "Image", "fields": {"color": [0.1, 0.1, 0.18, 0.55], "raycastTarget": True}},
        {"type": "Corvale.Tools.BackButtonEvent", "fields": {"onResolve": [
            {"target": {"ref": "rateme", "component": "Corvale.Tools.RateMe"},
             "method": "DelayRateMe"}]}}], [
        page("Enjoy", "enjoy", "Do you like Fablewick?", "EnjoyResponse",
             ("EnjoyTitle", "EnjoyYes", "EnjoyNo", "Later")),
        page("Feedback", "feedback", "How can we do better?", "FeedBackResponse",
             ("FeedbackTitle", "FeedbackYes", "FeedbackNo", "Later"))], id="rate_container", active=False)


def clouds():
    out = []
    for i, (x, y, z, s) in enumerate([(-9, 2.6, 24, 1.6), (5, 3.8, 28, 2.0), (16, 1.8, 22, 1.3),
                                      (-19, 4.0, 30, 1.8)]):
        puffs = [node("Puff %d" % k, (dx * s, dy * s, 0), scale=(r * s,) * 3,
                      components=renderer("Sphere", "Cloud"))
                 for k, (dx, dy, r) in enumerate([(-1.1, 0, 1.6), (0, 0.45, 2.2), (1.2, 0.05, 1.7)])]
        out.append(node("Cloud %d" % (i + 1), (x, y, z), children=puffs))
    return out


def menu_scene():
    groups, items, plays = [], {}, []
    for level in LEVELS:
        kids = []
        refs = []
        for k, (name, pos, yaw, children) in enumerate(GROUPS[level]()):
            key = "%s_item_%d" % (level.lower(), k)
            kids.append(item(name, pos, yaw, children, key))
            refs.append({"ref": key, "component": "Animator"})
        refs.append({"ref": "play_%s" % level.lower(), "component": "Animator"})
        plays.append(play_button(level))
        items[level] = refs
        groups.append(node("%s Group" % level, children=kids))
    carousel = node("Carousel", id="carousel", components=[
        {"type": "Animator", "fields": {"runtimeAnimatorController":
                                        "animations/menu/Carousel.controller.json"}},
        {"type": "Corvale.Fablewick.MenuFoldUnfold", "fields": {
            "levelsOrder": LEVELS, "triggerFold": "Fold", "triggerUnfold": "Unfold",
            "delay": {"limitMin": 0, "limitMax": 5, "min": 0, "max": 0.4},
            "forestItems": items["Forest"], "underwaterItems": items["Underwater"],
            "farmItems": items["Farm"], "candyItems": items["Candy"]}}],
        children=[node("Stage", children=[
            node("Island", (0, -0.05, 0.6), components=renderer("Island", "Grass"),
                 children=[node("Island Outline", tag="NonFill",
                                components=renderer("Island", "Outline"))])] + groups)])
    eye, at = (0, 4.6, -10.5), (0, 0.9, 0.3)
    dx, dy, dz = at[0] - eye[0], at[1] - eye[1], at[2] - eye[2]
    pitch = math.degrees(math.atan2(-dy, math.hypot(dx, dz)))
    hud = canvas_root("Menu UI", 10, [arrow("Turn Left", -1, "Left"), arrow("Turn Right", 1, "Right")]
                      + plays + grown_ups())
    return {"objects": [
        node("Main Camera", eye, (pitch, 0, 0), tag="MainCamera", components=[
            {"type": "Camera", "fields": {"backgroundColor": [0.62, 0.8, 0.97, 1],
                                          "fieldOfView": 45, "farClipPlane": 800}}]),
        node("Sun", rot=(45, -25, 0), components=[
            {"type": "Light", "fields": {"color": [1.0, 0.94, 0.82, 1], "intensity": 1.0}}]),
        node("Sky", components=renderer("Sky", "Sky")),
        node("Clouds", children=clouds()),
        carousel,
        node("Menu Palette", components=[
            {"type": "Corvale.Fablewick.ColorsMenu", "fields": {
                "colors": MENU_COLOURS, "onPaintSound": [0], "onPaintParticle": [0]}},
            {"type": "Corvale.Tools.TouchCovfefe", "id": "menu_feedback", "fields": {
                "play": [{"play": {"item": "audio/Feedback.json", "trigger": "swish", "index": 3},
                          "useRandomPitch": True,
                          "slider": {"limitMin": -3, "limitMax": 3, "min": 0.9, "max": 1.1}},
                         {"play": {"item": "audio/Feedback.json", "trigger": "blop", "index": 1}}],
                "particle": ["templates/particles/Sparkle.template.json"]}}]),
        node("Touch", components=[
            {"type": "Corvale.Tools.TouchEventManager",
             "fields": {"range": "D3", "bubbleTouch": True, "UIBlockRaycast": True}}]),
        node("Sound", components=[{"type": "Corvale.Tools.GlobalSoundEmmiter"}]),
        node("Back Key", components=[{"type": "Corvale.Tools.Exit"}]),
        node("Rating", components=[{"type": "Corvale.Tools.RateMe", "id": "rateme", "fields": {
            "container": {"ref": "rate_container"}, "enjoy": {"ref": "enjoy"},
            "feedback": {"ref": "feedback"}}}]),
        {"name": "EventSystem", "components": [{"type": "EventSystem"}]},
        hud,
        {"template": "templates/ParentalGate.template.json", "name": "Parental Gate"},
        node("Music", components=[
            {"type": "AudioSource", "fields": {
                "clip": "sounds/menu_music.wav", "loop": True, "playOnAwake": True,
                "volume": 0.3, "spatialBlend": 0}}]),
    ]}


def main():
    make_sprites()
    for name, m in MESHES.items():
        write("meshes/menu/%s.mesh.json" % name, m)
    for name, m in MATERIALS.items():
        write("materials/menu/%s.material.json" % name, m)
    write("animations/menu/MenuItem.controller.json", menu_item_controller())
    write("animations/menu/Carousel.controller.json", carousel_controller())
    write("animations/menu/Transition.controller.json", transition_controller())
    write("animations/menu/Start.controller.json", start_controller())
    write("scenes/Start.scene.json", start_scene())
    write("scenes/Menu.scene.json", menu_scene())


if __name__ == "__main__":
    main()

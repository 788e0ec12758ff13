#!/usr/bin/env python3
"""Writes the Candy level's content: meshes, materials, object templates, its
sway animation, its sound bank and content/scenes/Candy.scene.json. The level
is laid out here (positions, camera poses) so a change of layout is one edit
and one run:

    python3 tools/candy_content.py

A pastel land of sweets under a pink-and-blue sky. What every level shares
comes from tools/levelkit.py; this file holds the Candy level's own.
"""
import math
import os
import sys

sys.dont_write_bytecode = True
sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from levelkit import (PLAY_SPARKLE, WHITE, WIRE, Level, ball_colliders, basic_meshes,  # noqa: E402
                      blob_material, clip_bank, dressing_groups, ground_collider, node,
                      normal_to_euler, on_ellipsoid, outline_materials, particles, reaction_touch,
                      sky_material, soft, sound, touch_feedback, unlit, write)

# The level's colours: a white base, the colours a child can name, mint of
# its own, and what mixing makes of them.
COLOURS = [
    ("white", [1, 1, 1, 1]), ("red", [0.93, 0.22, 0.3, 1]), ("yellow", [1.0, 0.86, 0.3, 1]),
    ("blue", [0.3, 0.5, 0.92, 1]), ("green", [0.32, 0.74, 0.36, 1]),
    ("mint", [0.6, 0.94, 0.78, 1]), ("pink", [1.0, 0.62, 0.78, 1]),
    ("light blue", [0.6, 0.82, 1.0, 1]), ("orange", [1.0, 0.6, 0.22, 1]),
    ("purple", [0.66, 0.42, 0.86, 1]), ("lime", [0.74, 0.92, 0.32, 1]),
    ("brown", [0.52, 0.32, 0.2, 1]),
]
PALETTE = ["red", "yellow", "blue", "green", "white", "brown", "pink", "orange"]
# The first three show on the recipe panel.
RECIPES = [("green", "white", "mint"), ("red", "white", "pink"), ("blue", "white", "light blue"),
           ("red", "yellow", "orange"), ("blue", "yellow", "green"), ("red", "blue", "purple"),
           ("green", "yellow", "lime"), ("red", "green", "brown")]
# Lively neighbours for the spawned copies.
VARIATIONS = {
    "red": ["red", "pink", "orange"], "yellow": ["yellow", "orange", "lime"],
    "blue": ["blue", "light blue", "purple"], "green": ["green", "mint", "lime"],
    "mint": ["mint", "light blue", "lime"], "pink": ["pink", "purple", "red"],
    "light blue": ["light blue", "mint", "blue"], "orange": ["orange", "yellow", "pink"],
    "purple": ["purple", "pink", "blue"], "lime": ["lime", "mint", "yellow"],
    "brown": ["brown", "orange"], "white": ["white", "pink", "mint"],
}

KIT = Level("Candy", "candy", COLOURS, PALETTE, RECIPES, VARIATIONS,
            flat_meshes=("Box", "Roof", "Cane"))
mesh, mat, renderer, shape, part, blob = KIT.mesh, KIT.mat, KIT.renderer, KIT.shape, KIT.part, KIT.blob
BANK = "audio/Candy.json"
SQUEAK, CANDY_POP = 0, 1


def scoop_profile():
    """A round scoop over a soft drip ring, finely stepped so that it shades smooth."""
    pts = [[0, -0.05], [0.5, -0.04], [0.64, 0.0], [0.68, 0.05], [0.64, 0.1]]
    for i in range(1, 15):
        a = math.radians(-12 + 102 * i / 14)  # up the dome to its top
        pts.append([round(0.7 * math.cos(a), 3), round(0.2 + 0.56 * math.sin(a), 3)])
    pts[-1][0] = 0
    return pts


# ---------------------------------------------------------------- meshes


def cane_outline(w=0.2, height=1.9, r=0.48, end=-35):
    """A J: a straight stick of half-width w, then a hook over the top."""
    outer, inner = [], []
    for k in range(15):
        a = math.radians(180 + (end - 180) * k / 14)
        outer.append([r + (r + w) * math.cos(a), height + (r + w) * math.sin(a)])
        inner.append([r + (r - w) * math.cos(a), height + (r - w) * math.sin(a)])
    pts = [[-w, 0], [w, 0]] + inner + list(reversed(outer))
    return [[round(x, 4), round(y, 4)] for x, y in pts]


def river_outline():
    """A chocolate river winding across the back of the land, laid flat."""
    left, right = [], []
    n = 24
    for i in range(n + 1):
        t = i / n
        x = -40 + 80 * t
        z = 13 + 2.2 * math.sin(t * math.pi * 3)
        w = 1.6 + 0.3 * math.sin(t * math.pi * 5)
        left.append([x, z - w])
        right.append([x, z + w])
    # Laid flat the outline's y becomes the world's z; this winding keeps the top face up.
    return [[round(a, 3), round(b, 3)] for a, b in reversed(right + list(reversed(left)))]


MESHES = {
    **basic_meshes(),
    "Ground": {"primitive": "Plane", "size": [400, 400], "subdivisions": 8},
    "Capsule": {"primitive": "Capsule", "radius": 0.5, "height": 2.0, "segments": 12, "rings": 4},
    "Torus": {"primitive": "Torus", "majorRadius": 0.5, "minorRadius": 0.24, "segments": 32, "sides": 16},
    "IcingTorus": {"primitive": "Torus", "majorRadius": 0.5, "minorRadius": 0.17, "segments": 32, "sides": 16},
    "Ring": {"primitive": "Torus", "majorRadius": 0.5, "minorRadius": 0.09, "segments": 32, "sides": 10},
    # Cupcake: a pleated paper cup that widens upwards, a domed cake, a swirl of icing.
    "Wrapper": {"primitive": "Lathe", "segments": 16, "profile": [
        [0, 0], [0.62, 0], [0.66, 0.1], [0.84, 0.86], [0.86, 0.9], [0, 0.9]]},
    "CakeTop": {"primitive": "Lathe", "segments": 28, "profile": [
        [0, 0.82], [0.9, 0.84], [0.96, 0.96], [0.9, 1.1], [0.6, 1.22], [0, 1.26]]},
    "Icing": {"primitive": "Lathe", "segments": 28, "profile": [
        [0, 1.1], [0.86, 1.12], [0.92, 1.24], [0.76, 1.4], [0.74, 1.46], [0.6, 1.56],
        [0.56, 1.66], [0.4, 1.78], [0.36, 1.86], [0.16, 1.98], [0, 2.02]]},
    # Ice-cream cone: a waffle cone, point down.
    "WaffleCone": {"primitive": "Lathe", "segments": 24, "profile": [
        [0, 0.05], [0.08, 0.08], [0.56, 1.5], [0.62, 1.56], [0, 1.56]]},
    "Scoop": {"primitive": "Lathe", "segments": 48, "profile": scoop_profile()},
    # Gumdrop: a soft dome.
    "Gumdrop": {"primitive": "Lathe", "segments": 20, "profile": [
        [0, 0], [0.5, 0], [0.5, 0.12], [0.42, 0.4], [0.24, 0.58], [0, 0.62]]},
    "Cane": {"primitive": "Extrusion", "depth": 0.4, "outline": cane_outline()},
    # Gingerbread roof: a rounded prism along z.
    "Roof": {"primitive": "Extrusion", "depth": 2.3, "outline": [
        [-1.5, 0], [1.5, 0], [1.5, 0.14], [0.14, 1.22], [-0.14, 1.22], [-1.5, 0.14]]},
    "Hill": {"primitive": "Sphere", "radius": 1.0, "segments": 32, "rings": 16},
    "River": {"primitive": "Extrusion", "depth": 0.04, "outline": river_outline()},
}

# ---------------------------------------------------------------- materials


def glow(colour):
    return {"shader": "Particle", "renderQueue": 3000, "blend": "additive", "cull": "off",
            "zWrite": False, "properties": {"_TintColor": colour}}


PASTEL = (0.96, 0.86, 0.92)
MATERIALS = {
    "Paper": soft(WHITE, 0.15, 0.55, (0.92, 0.88, 0.92)),
    **outline_materials((0.3, 0.22, 0.3, 1)),
    # Blue overhead fading to a pink horizon, a warm glow by the sun.
    "Sky": sky_material([0.42, 0.64, 0.98, 1], [1.0, 0.8, 0.9, 1], [1.0, 0.92, 0.8, 1]),
    "Blob": blob_material([0.45, 0.18, 0.32, 0.35]),
    # Mint icing underfoot: white line art reads on it, the pink hills stand off it.
    "Icing": soft([0.74, 0.94, 0.84, 1], 0.1, 0.7, PASTEL),
    "Chocolate": soft([0.46, 0.27, 0.18, 1], 0.5, 0.5, (0.8, 0.7, 0.7)),
    "Biscuit": soft([0.93, 0.74, 0.48, 1], 0.05, 0.6, PASTEL),
    "HillPink": soft([1.0, 0.74, 0.84, 1], 0.15, 0.7, PASTEL),
    "HillPeach": soft([1.0, 0.8, 0.66, 1], 0.15, 0.7, PASTEL),
    "HillLemon": soft([1.0, 0.93, 0.62, 1], 0.15, 0.7, PASTEL),
    "HillLilac": soft([0.82, 0.74, 1.0, 1], 0.15, 0.7, PASTEL),
    "Cream": soft([1.0, 0.98, 0.95, 1], 0.1, 0.8, PASTEL),
    "CandyRed": soft([0.98, 0.36, 0.46, 1], 0.5, 0.5, PASTEL),
    "CandyMint": soft([0.5, 0.9, 0.72, 1], 0.5, 0.5, PASTEL),
    "CandyLemon": soft([1.0, 0.86, 0.36, 1], 0.5, 0.5, PASTEL),
    "CandyBlue": soft([0.5, 0.72, 1.0, 1], 0.5, 0.5, PASTEL),
    "Stick": soft([1.0, 0.98, 0.94, 1], 0.1, 0.6, PASTEL),
    "Candyfloss": soft([1.0, 0.78, 0.9, 1], 0.0, 0.95, (1.0, 0.9, 0.96)),
    "CandyflossBlue": soft([0.8, 0.88, 1.0, 1], 0.0, 0.95, (0.95, 0.92, 1.0)),
    "Gumball": soft([0.4, 0.62, 1.0, 1], 0.8, 0.45, PASTEL),
    "Ink": soft([0.2, 0.14, 0.18, 1], 0.6, 0.3),
    "Shine": unlit([1, 1, 1, 1]),
    "SparkleGold": glow([1.0, 0.9, 0.55, 1]),
    "SparklePink": glow([1.0, 0.7, 0.9, 1]),
}

KIT.meshes, KIT.materials = MESHES, MATERIALS
KIT.add_fill_materials()


# ---------------------------------------------------------------- colourable objects


def sprinkle(name, pos, nor, spin):
    """A sprinkle lying on a curved top: a little capsule along the surface."""
    pitch, yaw, _ = normal_to_euler(nor)
    return node(name, pos, (pitch, yaw, 0), children=[
        shape(name + " Piece", "Capsule", "Paper", rot=(0, spin, 90), scale=(0.08, 0.09, 0.08),
              outline="OutlineThin")])


def cupcake():
    sprinkles = []
    for i, (polar, az, spin) in enumerate([(16, 0, 20), (34, -45, 70), (36, 40, -30),
                                           (52, -95, 10), (54, 95, 60), (50, 0, -60),
                                           (30, 150, 40), (58, -30, 80), (58, 35, 0)]):
        pos, nor = on_ellipsoid((0, 1.38, 0), (0.74, 0.6, 0.74), polar, az + 180, sink=0.02)
        sprinkles.append(sprinkle("Sprinkle %d" % (i + 1), pos, nor, spin))
    return node("Cupcake", children=[
        blob(2.4),
        part("Wrapper", [shape("Wrapper Mesh", "Wrapper", "Paper")]),
        part("Cake", [shape("Cake Mesh", "CakeTop", "Paper")]),
        part("Icing", [shape("Icing Mesh", "Icing", "Paper")]),
        part("Cherry", [shape("Cherry Mesh", "Sphere", "Paper", (0, 2.16, 0), scale=(0.42, 0.4, 0.42)),
                        shape("Cherry Stalk", "Cylinder", "Paper", (0.07, 2.46, 0), (0, 0, -25),
                              (0.05, 0.3, 0.05), outline="OutlineThin")]),
        part("Sprinkles", sprinkles),
    ])


def lollipop():
    swirl = [shape("Swirl %d" % (i + 1), "Ring", "Paper", (0, 0, -0.2), (90, 0, 0),
                   (s, 1.1, s), outline="OutlineThin") for i, s in enumerate((0.95, 0.52))]
    return node("Lollipop", children=[
        blob(1.6),
        part("Stick", [shape("Stick Mesh", "Cylinder", "Paper", (0, 0.85, 0), scale=(0.16, 1.7, 0.16))]),
        part("Candy", [node("Head", (0, 2.2, 0), children=[
            shape("Candy Mesh", "Cylinder", "Paper", rot=(90, 0, 0), scale=(1.6, 0.32, 1.6))])]),
        part("Swirl", [node("Head", (0, 2.2, 0), children=swirl)]),
        part("Bow", [shape("Bow Left", "SphereLow", "Paper", (-0.26, 1.05, -0.04), (0, 0, 25),
                           (0.46, 0.26, 0.2), outline="OutlineThin"),
                     shape("Bow Right", "SphereLow", "Paper", (0.26, 1.05, -0.04), (0, 0, -25),
                           (0.46, 0.26, 0.2), outline="OutlineThin"),
                     shape("Bow Knot", "SphereLow", "Paper", (0, 1.05, -0.08),
                           scale=(0.18, 0.18, 0.18), outline="OutlineThin")]),
    ])


def ice_cream():
    up = 0.3  # the cone stands in a little holder
    return node("Ice Cream", children=[
        blob(1.6),
        part("Holder", [shape("Holder Mesh", "Cylinder", "Paper", (0, 0.26, 0), scale=(0.9, 0.52, 0.9))]),
        part("Cone", [shape("Cone Mesh", "WaffleCone", "Paper", (0, up, 0))]),
        part("Bottom Scoop", [shape("Scoop Mesh", "Scoop", "Paper", (0, up + 1.5, 0))]),
        part("Top Scoop", [shape("Scoop Mesh", "Scoop", "Paper", (0.04, up + 2.1, 0), (0, 40, 4),
                                 (0.86, 0.86, 0.86))]),
        part("Cherry", [shape("Cherry Mesh", "Sphere", "Paper", (0.04, up + 2.82, 0),
                              scale=(0.34, 0.32, 0.34)),
                        shape("Cherry Stalk", "Cylinder", "Paper", (0.1, up + 3.04, 0), (0, 0, -25),
                              (0.04, 0.24, 0.04), outline="OutlineThin")]),
    ])


def candy_cane():
    # Stripes across the stick and round the hook, a little proud of the cane.
    stripes = [shape("Stripe %d" % (i + 1), "Box", "Paper", (0, 0.35 + 0.36 * i, 0), (0, 0, 30),
                     (0.38, 0.13, 0.44), outline="OutlineThin") for i in range(5)]
    for k, a in enumerate((160, 115, 70, 25)):
        r = math.radians(a)
        stripes.append(shape("Stripe %d" % (len(stripes) + 1), "Box", "Paper",
                             (0.48 + 0.48 * math.cos(r), 1.9 + 0.48 * math.sin(r), 0),
                             (0, 0, a - 90 + 30), (0.13, 0.44, 0.44), outline="OutlineThin"))
    return node("Candy Cane", children=[
        blob(1.6),
        part("Cane", [shape("Cane Mesh", "Cane", "Paper", (-0.24, 0.06, 0))]),
        part("Stripes", [node("Stripes", (-0.24, 0.06, 0), children=stripes)]),
        part("Bow", [shape("Bow Left", "SphereLow", "Paper", (-0.56, 1.2, -0.2), (0, 0, 25),
                           (0.54, 0.3, 0.2), outline="OutlineThin"),
                     shape("Bow Right", "SphereLow", "Paper", (0.08, 1.2, -0.2), (0, 0, -25),
                           (0.54, 0.3, 0.2), outline="OutlineThin"),
                     shape("Bow Knot", "SphereLow", "Paper", (-0.24, 1.2, -0.26),
                           scale=(0.2, 0.2, 0.2), outline="OutlineThin")]),
        part("Sugar Mound", [shape("Mound Mesh", "Gumdrop", "Paper", (-0.24, 0, 0),
                                   scale=(1.3, 0.5, 1.1))]),
    ])


def doughnut():
    # Standing on its edge on a plate, leaning back a little to the camera; the
    # icing covers its front and leaves the dough's rims and sides to paint.
    lean, front = (-15, 0, 0), -0.18
    sprinkles = []
    for i, (a, rr, spin) in enumerate([(20, 0.7, 30), (70, 0.92, -40), (115, 0.72, 70),
                                       (160, 0.9, 10), (205, 0.7, -60), (250, 0.92, 45),
                                       (295, 0.72, -20), (340, 0.9, 80), (90, 0.68, 0),
                                       (270, 0.68, 20)]):
        r = math.radians(a)
        # On the icing's front, standing well proud so a finger meets them first.
        z = front - math.sqrt(max(0.0, 0.272 ** 2 - (rr - 0.8) ** 2)) - 0.02
        sprinkles.append(node("Sprinkle %d" % (i + 1), (rr * math.cos(r), rr * math.sin(r), z),
                              (-90, 0, 0), children=[
                                  shape("Sprinkle %d Piece" % (i + 1), "Capsule", "Paper",
                                        rot=(0, spin, 90), scale=(0.13, 0.14, 0.13),
                                        outline="OutlineThin")]))
    return node("Doughnut", children=[
        blob(2.4),
        part("Plate", [shape("Plate Mesh", "Cylinder", "Paper", (0, 0.06, -0.1), scale=(2.4, 0.12, 1.7))]),
        part("Dough", [node("Ring", (0, 1.3, 0), lean, children=[
            shape("Dough Mesh", "Torus", "Paper", rot=(90, 0, 0), scale=(1.6, 1.6, 1.6))])]),
        part("Icing", [node("Ring", (0, 1.3, 0), lean, children=[
            shape("Icing Mesh", "IcingTorus", "Paper", (0, 0, front), (90, 0, 0), (1.6, 1.6, 1.6))])]),
        part("Sprinkles", [node("Ring", (0, 1.3, 0), lean, children=sprinkles)]),
    ])


def gingerbread_house():
    # Gumdrops on the gable over the door, two big sweets beside the door.
    candies = [shape("Candy %d" % (i + 1), "Gumdrop", "Paper", (x, y, -1.2), (-90, 0, 0),
                     (0.36, 0.36, 0.36), outline="OutlineThin")
               for i, (x, y) in enumerate([(0, 2.3), (-0.62, 1.92), (0.62, 1.92)])]
    for x in (-1.05, 1.05):
        candies.append(shape("Candy %d" % (len(candies) + 1), "Sphere", "Paper", (x, 0.22, -1.15),
                             scale=(0.4, 0.4, 0.4), outline="OutlineThin"))
    return node("Gingerbread House", children=[
        blob(4.2),
        part("Walls", [shape("Walls Mesh", "Box", "Paper", (0, 0.85, 0), scale=(2.5, 1.7, 2.0))]),
        part("Roof", [shape("Roof Mesh", "Roof", "Paper", (0, 1.68, 0), scale=(1.05, 1.0, 1.02))]),
        part("Door", [shape("Door Mesh", "Box", "Paper", (0, 0.55, -1.01), scale=(0.64, 1.05, 0.08)),
                      shape("Door Top", "Cylinder", "Paper", (0, 1.07, -1.01), (90, 0, 0),
                            (0.64, 0.08, 0.64), outline="OutlineThin")]),
        part("Windows", [shape("Window Left", "Box", "Paper", (-0.82, 1.0, -1.01),
                               scale=(0.5, 0.5, 0.08)),
                         shape("Window Right", "Box", "Paper", (0.82, 1.0, -1.01),
                               scale=(0.5, 0.5, 0.08))]),
        part("Candies", candies),
    ])


# Where each object stands (order of colouring), its turn about y, and what the
# camera looks at when it is framed (height of its middle, distance).
OBJECTS = [
    ("Cupcake", cupcake, (-3.6, 0, -2.6), 30, 1.1, 5.0),
    ("Lollipop", lollipop, (3.8, 0, 0.6), -30, 1.6, 5.6),
    ("Ice Cream", ice_cream, (-0.2, 0, -4.9), 0, 1.7, 5.2),
    # Far enough right that the ice cream stays out of its view.
    ("Candy Cane", candy_cane, (3.2, 0, -3.6), 15, 1.2, 4.4),
    ("Doughnut", doughnut, (-4.2, 0, 2.4), 25, 1.0, 4.6),
    ("Gingerbread House", gingerbread_house, (0.6, 0, 6.2), 0, 1.5, 7.0),
]

START_EYE, START_AT = (0.0, 7.5, -17.0), (0.0, 1.4, 0.5)
# Near enough that the sweets fill the view, tilted so the front ones stay above
# the free-play row; free play turns about the point it looks at.
FINAL_EYE, FINAL_AT = (0.0, 8.5, -14.0), (0.0, 0.4, -1.5)

# The lollipop spawns a garden of lollipops.
SPAWNS = {
    # Behind it as the camera frames it, so the garden grows around it.
    "Lollipop": [((6.4, 0, 2.8), 20, 0.75), ((5.2, 0, 6.0), -10, 0.55), ((1.2, 0, 0.2), 10, 0.7),
                 ((3.6, 0, 5.2), 35, 0.7), ((8.4, 0, 4.0), -20, 0.6)],
}

PASSES = {
    "Ice Cream": [("Pass Over The Sweets", (3.0, 6.5, -6.0), (0.5, 0.8, -3.0))],
    "Gingerbread House": [("Pass Along The Biscuits", (-1.0, 4.2, -1.5), (0.5, 1.2, 5.0))],
}

# ---------------------------------------------------------------- dressing


def hill(i, pos, size, material):
    x, z = pos
    w, h = size
    return node("Hill %d" % (i + 1), (x, 0, z), children=[
        node("Slope", scale=(w, h, w * 0.8), components=renderer("Hill", material)),
        # A blob of cream on top.
        node("Cream", (0, h * 0.9, 0), scale=(w * 0.55, h * 0.22, w * 0.45),
             components=renderer("Hill", "Cream"))])


def sway_controller():
    """A gentle endless sway about the foot; a hit or a touch makes it wiggle."""
    def curve(keys):
        return [{"path": "", "type": "Transform", "property": "localEulerAngles.z",
                 "interpolation": "smooth", "keys": [{"time": t, "value": v} for t, v in keys]}]
    write("animations/candy/Sway.controller.json", {
        "parameters": [{"name": "Hit", "type": "Trigger"}],
        "clips": {"Sway": {"name": "Sway", "length": 2.5, "loop": True,
                           "curves": curve([(0, -5), (1.25, 5), (2.5, -5)])},
                  "Wiggle": {"name": "Wiggle", "length": 0.8, "loop": False,
                             "curves": curve([(0, -5), (0.2, 14), (0.4, -12), (0.6, 6), (0.8, -5)])}},
        "layers": [{"name": "Base Layer", "defaultState": "Sway", "anyState": [
            {"to": "Wiggle", "duration": 0, "canTransitionToSelf": True,
             "conditions": [{"parameter": "Hit", "mode": "If"}]}], "states": [
            {"name": "Sway", "clip": "Sway"},
            {"name": "Wiggle", "clip": "Wiggle",
             "transitions": [{"to": "Sway", "exitTime": 1, "duration": 0}]}]}]})


def swaying_lollipop(i, pos, s, candy):
    x, z = pos
    return node("Swaying Lollipop %d" % (i + 1), (x, 0, z), (0, i * 47 % 60 - 30, 0), (s, s, s),
                components=[KIT.animator("Sway"), {"type": "Corvale.Tools.RandomStartAnimation"}],
                children=[
                    node("Stick", (0, 1.1, 0), scale=(0.14, 2.2, 0.14),
                         components=renderer("Cylinder", "Stick")),
                    node("Candy", (0, 2.7, 0), (90, 0, 0), (1.5, 0.3, 1.5),
                         components=renderer("Cylinder", candy)),
                    node("Swirl", (0, 2.7, -0.17), (90, 0, 0), (0.9, 1.2, 0.9),
                         components=renderer("Ring", "Cream")),
                    node("Swirl Back", (0, 2.7, 0.17), (90, 0, 0), (0.9, 1.2, 0.9),
                         components=renderer("Ring", "Cream"))])


def gumdrop(i, pos, s, material):
    x, z = pos
    return node("Gumdrop %d" % (i + 1), (x, 0, z), scale=(s, s, s),
                components=renderer("Gumdrop", material))


def biscuit_path():
    """Round biscuits as stepping stones from the front of the land to the house."""
    out = []
    for i in range(9):
        t = i / 8
        z = -9 + t * 13.4
        x = 1.1 * math.sin(t * math.pi * 1.3) + 0.5 * t
        s = 1.3 - 0.35 * t
        out.append(node("Biscuit %d" % (i + 1), (x, 0.04, z), (0, i * 23, 0), (s, 0.08, s),
                        components=renderer("Cylinder", "Biscuit")))
    return node("Biscuit Path", children=out)


def candyfloss(name, pos, s, material="Candyfloss"):
    puffs = [(0, 0, 9), (-6, -1.5, 6.5), (6.5, -1.2, 7), (-2.5, 2.6, 6), (3, 2.2, 5.5)]
    return node(name, pos, scale=(s, s, s), children=[
        node("Puff %d" % (k + 1), (dx, dy, 0), scale=(w, w * 0.72, w * 0.6),
             components=renderer("SphereLow", material))
        for k, (dx, dy, w) in enumerate(puffs)])


def dressing():
    out = [node("Ground", components=renderer("Ground", "Icing")),
           node("Chocolate River", (0, 0.02, 0), (90, 0, 0), components=renderer("River", "Chocolate")),
           biscuit_path(),
           node("Sky", components=renderer("Sky", "Sky"))]
    hills = [(-14, 22, (9, 5), "HillPink"), (2, 30, (12, 7), "HillPeach"),
             (18, 24, (9, 5.5), "HillLilac"), (-28, 30, (11, 6), "HillLemon"),
             (30, 34, (12, 6.5), "HillPink"), (-22, 8, (5, 3), "HillPeach"),
             (22, 6, (5, 2.8), "HillLemon"), (-13, -6, (3.5, 2.0), "HillLilac"),
             (14, -8, (3.8, 2.2), "HillPink")]
    lollies = [(-8.5, 4.5, 1.1, "CandyRed"), (-10.5, 9.5, 1.3, "CandyMint"),
               (-5.5, 10.5, 1.2, "CandyLemon"), (4.5, 11.5, 1.3, "CandyBlue"),
               (9.5, 8.5, 1.2, "CandyRed"), (11.5, 2.5, 1.1, "CandyMint"),
               (-11.5, -1.5, 1.0, "CandyBlue"), (10.5, -4.5, 1.0, "CandyLemon")]
    drops = [(-6.2, 0.2, 0.7, "CandyRed"), (6.4, -1.8, 0.6, "CandyMint"),
             (-2.6, 8.0, 0.6, "CandyLemon"), (4.0, 8.2, 0.7, "CandyBlue"),
             (-7.8, -6.0, 0.8, "CandyMint"), (7.6, -7.2, 0.7, "CandyRed"),
             (-1.9, 2.0, 0.5, "CandyBlue"), (2.8, 4.6, 0.5, "CandyLemon")]
    return out + [
        node("Candy Hills", children=[hill(i, (x, z), s, m) for i, (x, z, s, m) in enumerate(hills)]),
        node("Swaying Lollipops", children=[swaying_lollipop(i, (x, z), s, m)
                                            for i, (x, z, s, m) in enumerate(lollies)]),
        node("Gumdrops", children=[gumdrop(i, (x, z), s, m) for i, (x, z, s, m) in enumerate(drops)]),
        node("Candyfloss Clouds", children=[
            candyfloss("Candyfloss Cloud 1", (-34, 12, 66), 0.8),
            candyfloss("Candyfloss Cloud 2", (8, 14, 80), 1.0, "CandyflossBlue"),
            candyfloss("Candyfloss Cloud 3", (44, 11.5, 62), 0.75),
            candyfloss("Candyfloss Cloud 4", (-70, 16, 100), 1.2, "CandyflossBlue"),
            candyfloss("Candyfloss Cloud 5", (70, 15, 96), 1.1, "CandyflossBlue")]),
        # A little cloud of candyfloss floating low over the land.
        candyfloss("Candyfloss", (-7.5, 6.5, 14), 0.32)]


def gumball():
    """A big gumball that rolls away when poked, its shadow under it."""
    ball = node("Gumball", (-1.9, 0.45, -1.2), scale=(0.9, 0.9, 0.9), id="gumball",
                components=renderer("Sphere", "Gumball") + [
                    {"type": "SphereCollider", "fields": {"radius": 0.5}},
                    {"type": "Rigidbody", "fields": {"mass": 12, "drag": 1.2, "angularDrag": 0.6}},
                    {"type": "bounceBall"}], children=[
                    node("Shine", (-0.18, 0.2, -0.36), scale=(0.16, 0.12, 0.06),
                         components=renderer("SphereLow", "Shine"))])
    shadow = node("Gumball Shadow", (-1.9, 0.03, -1.2), (90, 0, 0), (1.0, 0.8, 1),
                  components=renderer("Quad", "Blob") + [
                      {"type": "Corvale.Fablewick.ShadowFollow", "fields": {
                          "axisLocked": "Y", "target": {"ref": "gumball"},
                          "lockedPosition": [0, 0.03, 0]}}])
    return [ball, shadow]


def sprinkle_sparkles(name, pos, colour, delay):
    """Sprinkles of light rising over the sweets, each cloud starting in its own time."""
    return particles(
        name, pos,
        {"duration": 5, "loop": True, "playOnAwake": True, "startLifetime": [2.5, 4.5],
         "startSpeed": [0.2, 0.5], "startSize": [0.12, 0.22], "startColor": colour,
         "gravityModifier": -0.02, "simulationSpace": "World", "maxParticles": 24},
        {"enabled": True, "rateOverTime": 4},
        {"enabled": True, "shapeType": "Sphere", "radius": 4.5},
        extra=[{"type": "Corvale.Fablewick.ParticleStartTimer", "fields": {
            "randomStart": True,
            "startTime": {"limitMin": 0, "limitMax": 10, "min": delay[0], "max": delay[1]}}}])


def twinkles():
    """Star glints that always face the camera."""
    out = []
    spots = [(-5.5, 3.2, -0.5, "SparkleGold"), (5.0, 3.8, -2.5, "SparklePink"),
             (-2.0, 4.2, 4.0, "SparklePink"), (3.2, 4.6, 3.6, "SparkleGold"),
             (-6.5, 2.4, 6.5, "SparkleGold"), (7.0, 2.8, 5.5, "SparklePink")]
    for i, (x, y, z, m) in enumerate(spots):
        out.append(node("Twinkle %d" % (i + 1), (x, y, z), components=[
            {"type": "CameraFacingBillboard", "fields": {"m_Camera": {"ref": "main_camera"}}}],
            children=[node("Glint Long", scale=(0.18, 0.9, 1), components=renderer("Quad", m)),
                      node("Glint Wide", scale=(0.9, 0.18, 1), components=renderer("Quad", m)),
                      node("Glint Core", scale=(0.45, 0.45, 1), components=renderer("Quad", m))]))
    return node("Twinkles", children=out)


def candy_feedback():
    """A colourable sweet's answer in free play: a wobble, a squeak or a pop, sparkles."""
    return touch_feedback([sound("candy_pop", CANDY_POP, (0.9, 1.15), BANK),
                           sound("squeak", SQUEAK, (0.9, 1.2), BANK)])


def reactive_dressing(scene):
    """Swaying lollipops squeak and gumdrops pop when touched or hit; the ball rolls on the icing."""
    land, groups = dressing_groups(scene, "Candy Land")
    for i, lolly in enumerate(groups["Swaying Lollipops"]["children"]):
        ball_colliders(p for p in lolly["children"] if p["name"] == "Candy")
        # A wiggle to answer, then the sway goes on.
        KIT.make_reactive(lolly, "lolly_%d" % (i + 1), None,
                          [sound("squeak", SQUEAK, (0.9, 1.25), BANK)])
    for i, drop in enumerate(groups["Gumdrops"]["children"]):
        drop["id"] = "gumdrop_%d" % (i + 1)
        drop["components"] += [
            {"type": "SphereCollider", "fields": {"center": [0, 0.3, 0], "radius": 0.5}},
            KIT.animator("Hop"),
            {"type": "Corvale.Tools.TouchCovfefe", "fields": {
                "effects": [{"movement": "scale", "valueMax": [1.2, 0.85, 1.2], "time": 0.4,
                             "movementQt": 1}],
                "play": [sound("candy_pop", CANDY_POP, (0.9, 1.3), BANK)],
                "particle": [PLAY_SPARKLE]}},
            reaction_touch(drop["id"])]
    land["children"].append(ground_collider())


def main():
    KIT.write_assets()
    sway_controller()
    clip_bank(BANK, ["squeak", "candy_pop"])
    scene = KIT.scene(
        OBJECTS, (START_EYE, START_AT), (FINAL_EYE, FINAL_AT),
        camera={"backgroundColor": [0.98, 0.82, 0.9, 1], "fieldOfView": 50, "farClipPlane": 800},
        sun=node("Sun", rot=(45, -30, 0), components=[
            {"type": "Light", "fields": {"color": [1.0, 0.95, 0.88, 1], "intensity": 1.0}}]),
        dressing=node("Candy Land", children=dressing()),
        ambience=("sounds/candy_ambience.wav", 0.3),
        music=("sounds/candy_music.wav", 0.18),
        extras=gumball() + [
            sprinkle_sparkles("Sprinkles Pink", (-2, 1.8, 0), [1.0, 0.6, 0.85, 1], (0.2, 1.5)),
            sprinkle_sparkles("Sprinkles Mint", (2.5, 2.0, 2), [0.55, 1.0, 0.8, 1], (1.0, 3.0)),
            sprinkle_sparkles("Sprinkles Lemon", (0, 2.2, -3), [1.0, 0.92, 0.5, 1], (2.0, 4.0)),
            twinkles()],
        spawns=SPAWNS, passes=PASSES, feedback=candy_feedback if WIRE else None,
        free_play_target=FINAL_AT)
    camera = scene["objects"][0]
    for c in camera["components"]:
        if c["type"] == "Camera":
            c["id"] = "main_camera"
    # The gumball answers a finger through the event system.
    camera["components"].append({"type": "PhysicsRaycaster"})
    KIT.free_play(scene, reactive_dressing)
    write("scenes/Candy.scene.json", scene)
    KIT.paint_splash()


if __name__ == "__main__":
    main()

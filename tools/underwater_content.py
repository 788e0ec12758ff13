#!/usr/bin/env python3
"""Writes the Underwater level's content: meshes, materials, object templates,
its clip bank and content/scenes/Underwater.scene.json:

    python3 tools/underwater_content.py

A sandy sea floor with rocks, coral and swaying seaweed, bubbles rising,
caustic light on the sand and fish swimming behind the objects, under a
turquoise water gradient lit from above. What every level shares comes from
tools/levelkit.py; this file holds the Underwater's own.

The swimming fish roam a fixed square of the world's xy plane around the
origin, so the floor lies below it (FLOOR) and the objects stand in front of
it (-z), the school and the submarine behind.
"""
import math
import os
import sys

sys.dont_write_bytecode = True
sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from levelkit import (GIGGLE, WHITE, Level, ball_colliders, basic_meshes,  # noqa: E402
                      blob_material, clip_bank, dressing_groups, ground_collider, node,
                      on_ellipsoid, outline_materials, particles, sky_material, soft, sound,
                      touch_feedback, unlit, write)

FLOOR = -5.5
BANK = "audio/Underwater.json"
BUBBLE, BLOOP = 0, 1

COLOURS = [
    ("white", [1, 1, 1, 1]), ("red", [0.93, 0.22, 0.2, 1]), ("yellow", [1.0, 0.85, 0.2, 1]),
    ("blue", [0.22, 0.45, 0.9, 1]), ("green", [0.3, 0.72, 0.3, 1]),
    ("turquoise", [0.18, 0.8, 0.78, 1]), ("orange", [1.0, 0.56, 0.15, 1]),
    ("pink", [1.0, 0.6, 0.75, 1]), ("purple", [0.58, 0.32, 0.78, 1]),
    ("light blue", [0.55, 0.8, 1.0, 1]), ("lime", [0.7, 0.9, 0.25, 1]),
    ("coral", [1.0, 0.5, 0.45, 1]),
]
PALETTE = ["red", "yellow", "blue", "green", "turquoise", "orange", "pink", "white"]
RECIPES = [("blue", "green", "turquoise"), ("red", "yellow", "orange"), ("blue", "yellow", "green"),
           ("light blue", "green", "turquoise"), ("red", "blue", "purple"), ("red", "white", "pink"),
           ("blue", "white", "light blue"), ("green", "yellow", "lime"), ("pink", "orange", "coral")]
VARIATIONS = {
    "red": ["red", "coral", "orange"], "yellow": ["yellow", "orange", "lime"],
    "blue": ["blue", "light blue", "turquoise"], "green": ["green", "lime", "turquoise"],
    "turquoise": ["turquoise", "light blue", "green"], "orange": ["orange", "coral", "yellow"],
    "pink": ["pink", "coral", "purple"], "purple": ["purple", "pink", "blue"],
    "light blue": ["light blue", "turquoise", "blue"], "lime": ["lime", "green", "yellow"],
    "coral": ["coral", "pink", "orange"], "white": ["white"],
}

KIT = Level("Underwater", "underwater", COLOURS, PALETTE, RECIPES, VARIATIONS)
mesh, mat, renderer, shape, part, blob = KIT.mesh, KIT.mat, KIT.renderer, KIT.shape, KIT.part, KIT.blob


def thin(name, mesh_name, pos, rot=(0, 0, 0), scale=(1, 1, 1)):
    return shape(name, mesh_name, "Paper", pos, rot, scale, outline="OutlineThin")


def fan(r, spread, n=9, inner=0.0):
    """A rounded fan (scallop or tail) in the xy plane, opening upwards from its foot."""
    pts = [[0, inner]] if not inner else []
    for i in range(n + 1):
        a = math.radians(90 - spread / 2 + spread * i / n)
        bump = 1 + 0.06 * math.cos(i * math.pi)
        pts.append([round(r * bump * math.cos(a), 3), round(r * bump * math.sin(a), 3)])
    return pts


# ---------------------------------------------------------------- meshes
KIT.meshes = {
    **basic_meshes(),
    "Sand": {"primitive": "Plane", "size": [140, 140], "subdivisions": 8},
    "Capsule": {"primitive": "Capsule", "radius": 0.5, "height": 2.0, "segments": 20, "rings": 6},
    "Scallop": {"primitive": "Extrusion", "depth": 0.26, "outline": fan(1.3, 150, 11)},
    "Tail": {"primitive": "Extrusion", "depth": 0.16, "outline": fan(0.8, 80, 6)},
    "FinTop": {"primitive": "Extrusion", "depth": 0.12, "outline": fan(0.62, 110, 6)},
    # An octopus head: a tall dome that narrows to a skirt.
    "OctoHead": {"primitive": "Lathe", "segments": 32, "profile": [
        [0, 0.0], [0.7, 0.05], [0.9, 0.3], [0.98, 0.75], [0.92, 1.25], [0.72, 1.65],
        [0.4, 1.88], [0, 1.95]]},
    "Periscope": {"primitive": "Cylinder", "radius": 0.5, "height": 1.0, "segments": 16},
}

# ---------------------------------------------------------------- materials
KIT.materials = {
    "Paper": soft(WHITE, 0.15, 0.55, (0.82, 0.92, 0.92)),
    **outline_materials(),
    # Brighter at the surface overhead, a soft sea blue towards the horizon.
    "Sky": sky_material([0.62, 0.93, 0.96, 1], [0.22, 0.6, 0.74, 1], [1.0, 1.0, 0.86, 1]),
    "Blob": blob_material([0.1, 0.3, 0.35, 0.4]),
    "Sand": soft([0.9, 0.78, 0.56, 1], 0.0, 0.6, (0.7, 0.85, 0.85)),
    "SandDark": soft([0.84, 0.72, 0.52, 1], 0.0, 0.6, (0.7, 0.85, 0.85)),
    "Rock": soft([0.6, 0.66, 0.72, 1], 0.1, 0.6, (0.6, 0.75, 0.8)),
    "RockLight": soft([0.72, 0.76, 0.8, 1], 0.1, 0.6, (0.6, 0.75, 0.8)),
    # The far reef takes on the water's colour, as if seen through it.
    "FarReef": soft([0.3, 0.62, 0.72, 1], 0.0, 0.9, (0.3, 0.6, 0.7)),
    "FarReefLight": soft([0.38, 0.7, 0.78, 1], 0.0, 0.9, (0.35, 0.65, 0.75)),
    "Weed": soft([0.3, 0.72, 0.45, 1], 0.05, 0.7, (0.6, 0.8, 0.7)),
    "WeedLight": soft([0.5, 0.82, 0.42, 1], 0.05, 0.7, (0.6, 0.8, 0.7)),
    "CoralPink": soft([1.0, 0.58, 0.66, 1], 0.1, 0.7),
    "CoralOrange": soft([1.0, 0.66, 0.4, 1], 0.1, 0.7),
    "CoralPurple": soft([0.74, 0.56, 0.92, 1], 0.1, 0.7),
    "FishOrange": soft([1.0, 0.62, 0.2, 1], 0.2, 0.6),
    "FishYellow": soft([1.0, 0.88, 0.3, 1], 0.2, 0.6),
    "FishBlue": soft([0.45, 0.7, 1.0, 1], 0.2, 0.6),
    "FishPink": soft([1.0, 0.6, 0.8, 1], 0.2, 0.6),
    "Ink": soft([0.16, 0.14, 0.18, 1], 0.6, 0.3),
    "EyeWhite": unlit([1, 1, 1, 1]),
    "Ray": {"shader": "Blob", "blend": "alpha", "cull": "off", "zWrite": False,
            "renderQueue": 3000, "properties": {"_Color": [0.92, 1.0, 0.95, 0.16]}},
    "Caustics": {"shader": "Projector", "blend": "additive", "zWrite": False, "properties": {
        "_Color": [0.38, 0.52, 0.48, 0.5],
        "_ShadowTex": {"texture": "textures/caustics/caustics_0.png", "scale": [4, 4],
                       "offset": [0, 0]}}},
}
KIT.add_fill_materials()


def eye(name, pos, size, look=(0, 0, -1)):
    """A round white eye with a dark pupil looking towards look; never painted."""
    white = node(name, pos, scale=(size, size, size * 0.6), tag="NonFill",
                 components=renderer("SphereLow", "EyeWhite"))
    pupil = KIT.ink(name + " Pupil", (pos[0] + look[0] * size * 0.18, pos[1] + size * 0.06,
                                       pos[2] + look[2] * size * 0.3),
                    (size * 0.5, size * 0.55, size * 0.4))
    return [white, pupil]


# ---------------------------------------------------------------- colourable objects


def fish():
    y = 1.5
    stripes = [thin("Stripe %d" % (i + 1), "Sphere", (x, y, 0), scale=(0.26, h, d))
               for i, (x, h, d) in enumerate([(-0.2, 1.28, 0.9), (0.35, 1.12, 0.8)])]
    return node("Fish", children=[
        blob(2.0),
        part("Body", [shape("Body Mesh", "Sphere", "Paper", (0, y, 0), scale=(2.0, 1.3, 0.85))]
             + eye("Eye", (-0.62, y + 0.2, -0.33), 0.3)),
        # Plump, rounded fins and a two-lobed tail, half sunk into the body, so
        # they read as white paper with one unbroken outline, like the body.
        part("Fins", [thin("Fin Top", "Sphere", (0.1, y + 0.58, 0), (0, 0, -18), (1.0, 0.55, 0.2)),
                      thin("Fin Side", "SphereLow", (0.05, y - 0.2, -0.42), (0, 0, -25),
                           (0.55, 0.3, 0.14)),
                      thin("Fin Bottom", "Sphere", (0.25, y - 0.56, 0), (0, 0, 20),
                           (0.62, 0.36, 0.18))]),
        part("Tail", [shape("Tail %s" % name, "Sphere", "Paper", (1.28, y + side * 0.3, 0),
                            (0, 0, side * 38), (0.95, 0.46, 0.22))
                      for name, side in (("Upper", 1), ("Lower", -1))]),
        part("Stripes", stripes),
    ])


def starfish():
    tilt = -25  # leaning back on the sand, looking up at the camera
    dots = []
    for i in range(5):
        a = math.radians(90 + i * 72)
        dots.append(thin("Dot %d" % (i + 1), "SphereLow",
                         (0.78 * math.cos(a), 0.78 * math.sin(a), -0.15), scale=(0.26, 0.26, 0.12)))
    # Five plump arms round a soft middle.
    arms = [shape("Arm %d" % (i + 1), "Sphere", "Paper",
                  (0.58 * math.cos(math.radians(90 + i * 72)),
                   0.58 * math.sin(math.radians(90 + i * 72)), 0), (0, 0, i * 72),
                  (0.56, 1.3, 0.36)) for i in range(5)]
    face = eye("Eye Left", (-0.17, 0.12, -0.3), 0.2) + eye("Eye Right", (0.17, 0.12, -0.3), 0.2)
    return node("Starfish", children=[
        blob(2.4),
        part("Arms", [node("Lean", (0, 0.85, 0), (tilt, 0, 0), children=arms)]),
        part("Middle", [node("Lean", (0, 0.85, 0), (tilt, 0, 0), children=[
            shape("Middle Mesh", "Sphere", "Paper", (0, 0, -0.06), scale=(0.86, 0.86, 0.42))]
            + face)]),
        part("Dots", [node("Lean", (0, 0.85, 0), (tilt, 0, 0), children=dots)]),
    ])


def crab():
    legs = []
    for side in (-1, 1):
        for k in range(3):
            legs.append(thin("Leg %d" % (len(legs) + 1), "Capsule",
                             (side * 0.95, 0.3, -0.25 + k * 0.35), (0, 0, side * 55),
                             (0.18, 0.32, 0.18)))
    claws = []
    for side, name in ((-1, "Left"), (1, "Right")):
        claws += [thin("Arm %s" % name, "Capsule", (side * 0.95, 0.75, -0.45), (0, 0, side * -40),
                       (0.2, 0.3, 0.2)),
                  shape("Claw %s" % name, "Sphere", "Paper", (side * 1.25, 1.15, -0.55),
                        (0, 0, side * 20), (0.62, 0.5, 0.42)),
                  thin("Pincer %s" % name, "SphereLow", (side * 1.05, 1.45, -0.6),
                       (0, 0, side * -30), (0.36, 0.2, 0.26))]
    stalks = []
    for side, name in ((-1, "Left"), (1, "Right")):
        stalks += [thin("Stalk %s" % name, "Cylinder", (side * 0.28, 1.05, -0.35), (0, 0, side * -12),
                        (0.1, 0.45, 0.1)),
                   shape("Eye Ball %s" % name, "SphereLow", "Paper", (side * 0.32, 1.32, -0.38),
                         scale=(0.3, 0.3, 0.3), outline="OutlineThin"),
                   KIT.ink("Pupil %s" % name, (side * 0.32, 1.33, -0.52), (0.13, 0.15, 0.06))]
    return node("Crab", children=[
        blob(2.8),
        part("Shell", [shape("Shell Mesh", "Sphere", "Paper", (0, 0.58, 0), scale=(1.7, 0.85, 1.3))]),
        part("Claws", claws),
        part("Legs", legs),
        part("Eyes", stalks),
    ])


def octopus():
    tentacles = []
    for i in range(8):
        az = -157.5 + i * 45
        a = math.radians(az)
        x, z = 0.85 * math.sin(a), 0.85 * math.cos(a)
        tentacles.append(shape("Tentacle %d" % (i + 1), "Capsule", "Paper", (x, 0.25, z),
                               (82, az, 0), (0.32, 0.42, 0.3), outline="OutlineThin"))
    spots = []
    for i, (polar, az, s) in enumerate([(40, 140, 0.3), (55, 215, 0.26), (30, 200, 0.24),
                                        (62, 160, 0.22)]):
        pos, nor = on_ellipsoid((0, 1.4, 0), (0.94, 0.95, 0.94), polar, az, sink=0.03)
        spots.append(thin("Spot %d" % (i + 1), "SphereLow", pos, scale=(s, s, s * 0.5)))
    face = eye("Eye Left", (-0.32, 1.05, -0.82), 0.34) + eye("Eye Right", (0.32, 1.05, -0.82), 0.34)
    return node("Octopus", children=[
        blob(2.6),
        part("Head", [shape("Head Mesh", "OctoHead", "Paper", (0, 0.35, 0))] + face),
        part("Tentacles", tentacles),
        part("Spots", spots),
    ])


def seashell():
    ridges = []
    for i in range(5):
        a = -50 + i * 25
        r = math.radians(a)
        ridges.append(thin("Ridge %d" % (i + 1), "SphereLow",
                           (0.7 * math.sin(r), 0.25 + 0.7 * math.cos(r), -0.16),
                           (0, 0, -a), (0.16, 1.1, 0.1)))
    return node("Seashell", children=[
        blob(2.2),
        part("Shell", [node("Lean", (0, 0.2, 0.2), (-20, 0, 0), children=[
            shape("Shell Mesh", "Scallop", "Paper", (0, 0.05, 0))])]),
        part("Ridges", [node("Lean", (0, 0.2, 0.2), (-20, 0, 0), children=ridges)]),
        part("Hinge", [shape("Hinge Mesh", "SphereLow", "Paper", (0, 0.2, 0.08),
                             scale=(0.7, 0.42, 0.45))]),
        part("Pearl", [shape("Pearl Mesh", "Sphere", "Paper", (0.85, 0.24, -0.7),
                             scale=(0.48, 0.48, 0.48))]),
    ])


def chest():
    coins = [thin("Coin %d" % (i + 1), "Cylinder", (x, y, z), (rx, 0, rz), (0.42, 0.07, 0.42))
             for i, (x, y, z, rx, rz) in enumerate([
                 (-0.55, 0.05, -0.95, 0, 0), (-0.1, 0.05, -1.05, 0, 0), (0.35, 0.05, -0.95, 0, 0),
                 (-0.3, 0.14, -0.95, 8, 10), (0.1, 0.14, -1.0, -6, -8), (-0.1, 0.28, -0.9, 70, 0)])]
    # Each band runs down the box and round the lid; the lock hangs from the
    # lid's front, so the chest reads as a chest and not as a crate.
    bands = [shape("Band %d" % (i + 1), "Box", "Paper", (x, 0.5, 0), scale=(0.2, 1.02, 1.26))
             for i, x in enumerate((-0.62, 0.62))]
    bands += [shape("Band %d Lid" % (i + 1), "Cylinder", "Paper", (x, 1.0, 0), (0, 0, 90),
                    (1.26, 0.2, 1.26)) for i, x in enumerate((-0.62, 0.62))]
    bands.append(shape("Lock", "Box", "Paper", (0, 0.92, -0.64), scale=(0.38, 0.46, 0.12),
                       children=[KIT.ink("Keyhole", (0, -0.1, -0.6), (0.25, 0.35, 0.3))]))
    return node("Treasure Chest", children=[
        blob(3.0),
        part("Box", [shape("Box Mesh", "Box", "Paper", (0, 0.5, 0), scale=(1.8, 1.0, 1.2)),
                     shape("Rim", "Box", "Paper", (0, 0.98, 0), scale=(1.88, 0.1, 1.28),
                           outline="OutlineThin")]),
        part("Lid", [shape("Lid Mesh", "Cylinder", "Paper", (0, 1.0, 0), (0, 0, 90),
                           (1.2, 1.78, 1.2))]),
        part("Bands", bands),
        part("Coins", coins),
    ])


def submarine():
    y = 1.7
    windows = [shape("Window %d" % (i + 1), "Cylinder", "Paper", (x, y + 0.05, -0.66), (90, 0, 0),
                     (0.5, 0.1, 0.5), outline="OutlineThin") for i, x in enumerate((-0.8, 0.0, 0.8))]
    blades = [thin("Blade %d" % (i + 1), "SphereLow", (2.3, y + 0.45 * math.cos(math.radians(a)),
                                                       0.45 * math.sin(math.radians(a))),
                   (a, 0, 0), (0.14, 0.75, 0.34)) for i, a in enumerate((0, 120, 240))]
    return node("Submarine", children=[
        blob(4.4, (0, 0.02, 0)),
        part("Hull", [shape("Hull Mesh", "Capsule", "Paper", (0, y, 0), (0, 0, 90),
                            (1.35, 2.1, 1.3))]),
        part("Tower", [shape("Tower Mesh", "Capsule", "Paper", (-0.2, y + 0.85, 0), (0, 0, 90),
                             (0.75, 0.75, 0.6)),
                       thin("Periscope", "Periscope", (-0.45, y + 1.45, 0), scale=(0.16, 0.7, 0.16)),
                       thin("Periscope Top", "Capsule", (-0.58, y + 1.78, 0), (0, 0, 90),
                            (0.2, 0.2, 0.2))]),
        part("Windows", windows),
        part("Propeller", [thin("Hub", "Cone", (2.1, y, 0), (0, 0, -90), (0.4, 0.4, 0.4))] + blades),
    ])


# Where each object stands on the floor (order of colouring), its turn about y,
# and what the camera looks at when it is framed (height of its middle above
# the floor, distance).
OBJECTS = [
    ("Fish", fish, (-3.6, 0, -4.2), 20, 1.5, 4.8),
    ("Starfish", starfish, (-0.6, 0, -7.8), 0, 0.85, 3.8),
    ("Crab", crab, (3.0, 0, -5.6), -20, 0.8, 4.4),
    ("Octopus", octopus, (6.2, 0, -1.6), -35, 1.1, 4.8),
    ("Seashell", seashell, (1.6, 0, -1.4), -5, 0.6, 3.8),
    ("Treasure Chest", chest, (-8.2, 0, -3.4), 35, 0.8, 4.6),
    ("Submarine", submarine, (-0.6, 0, 3.6), 0, 2.0, 7.2),
]

# A school of little fish comes alive behind the fish when it is done (left of
# the submarine's view, not in front of it), and two little shells behind
# either side of the seashell.
SPAWNS = {
    "Fish": [((-7.4 + 1.0 * k, 1.2 + 0.9 * (k % 3), 1.0 + 0.5 * (k % 2)), 15 * (k % 3) - 10, 0.42)
             for k in range(5)],
    "Seashell": [((3.9, 0, -0.4), -30, 0.5), ((-0.9, 0, -0.8), 25, 0.45)],
}

START_EYE, START_AT = (0.0, FLOOR + 8.0, -19.5), (0.0, FLOOR + 0.7, -2.5)
FINAL_EYE, FINAL_AT = (0.0, FLOOR + 7.5, -17.5), (0.0, FLOOR + 0.6, -3.2)

# ---------------------------------------------------------------- dressing


def rock(i, pos, s, kind="Rock"):
    x, z = pos
    lumps = [node("Lump %d" % (k + 1), (dx * s, dy * s, dz * s), (0, k * 50, 0),
                  (w * s, w * 0.62 * s, w * 0.85 * s), components=renderer("SphereLow", kind))
             for k, (dx, dy, dz, w) in enumerate([(0, 0.2, 0, 1.3), (0.6, 0.12, 0.2, 0.8),
                                                 (-0.5, 0.1, -0.15, 0.7)])]
    return node("Rock %d" % (i + 1), (x, 0, z), (0, i * 47 % 360, 0), children=lumps, layer=8)


def seaweed(i, pos, h, leaf):
    """A stalk of soft blades from one foot, swaying from its base."""
    x, z = pos
    blades = [node("Blade %d" % (k + 1), (dx, h * 0.5 * f, 0), (0, 0, lean),
                   (0.22, h * 0.5 * f, 0.14), components=renderer("Capsule", leaf))
              for k, (dx, f, lean) in enumerate([(0, 1.0, 0), (-0.18, 0.72, -14), (0.2, 0.82, 12)])]
    return node("Seaweed %d" % (i + 1), (x, 0, z), (0, i * 61 % 360, 0), children=blades,
                components=[{"type": "Animation", "fields": {
                    "clip": "animations/underwater/Sway.anim.json"}},
                    {"type": "Corvale.Tools.RandomStartAnimation"}])


def coral(i, pos, s, kind):
    x, z = pos
    branches = [node("Branch %d" % (k + 1), (dx * s, dy * s, dz * s), (0, 0, lean),
                     (w * s, h * s, w * s), components=renderer("Capsule", kind))
                for k, (dx, dy, dz, w, h, lean) in enumerate([
                    (0, 0.55, 0, 0.34, 0.62, 0), (-0.35, 0.42, 0.05, 0.28, 0.46, 28),
                    (0.36, 0.45, -0.05, 0.28, 0.5, -26), (0.1, 0.3, 0.3, 0.26, 0.36, -10)])]
    return node("Coral %d" % (i + 1), (x, 0, z), (0, i * 73 % 360, 0), children=branches)


def light_rays():
    """Soft shafts of light slanting down from the surface."""
    return node("Light Rays", children=[
        node("Ray %d" % (i + 1), (x, FLOOR + 7.5, z), (0, 0, lean), (w, 16, 1),
             components=renderer("Quad", "Ray"))
        for i, (x, z, w, lean) in enumerate([(-7, 2, 2.2, 12), (-2.5, 5, 1.6, 10), (3, 3, 2.6, 14),
                                             (8, 6, 1.8, 9), (0.5, 9, 3.0, 12)])])


def bubbles(name, pos, rate, size=(0.08, 0.2)):
    return particles(name, pos, {
        "duration": 4, "loop": True, "playOnAwake": True, "startLifetime": [3, 5],
        "startSpeed": [0.3, 0.7], "startSize": list(size), "startColor": [0.85, 1.0, 1.0, 0.8],
        "gravityModifier": -0.06, "simulationSpace": "World", "maxParticles": 40},
        {"enabled": True, "rateOverTime": rate},
        {"enabled": True, "shapeType": "Cone", "radius": 0.25, "angle": 12},
        # Each stream starts a little apart from the others.
        extra=[{"type": "Corvale.Fablewick.ParticleStartTimer", "fields": {
            "randomStart": True,
            "startTime": {"limitMin": 0, "limitMax": 20, "min": 0.2, "max": 1.5}}}])


def swimmer(i, pos, kind, size, speed):
    """A little fish swimming about the open water behind the objects (nose up its y)."""
    return node("Swimmer %d" % (i + 1), pos, (0, 0, -90), (size, size, size), components=[
        {"type": "TestFishMovement", "fields": {"speed": speed, "rotateSpeed": 2.0}}], children=[
        node("Body", (0, 0, 0), scale=(0.55, 1.0, 0.34), components=renderer("SphereLow", kind)),
        node("Tail", (0, -0.62, 0), (180, 0, 0), (0.5, 0.42, 0.12), components=renderer("Cone", kind)),
        node("Eye", (-0.12, 0.26, -0.15), scale=(0.14, 0.14, 0.08),
             components=renderer("SphereLow", "Ink"))])


def dressing():
    floor = [node("Sand", layer=8, components=renderer("Sand", "Sand")),
             node("Sand Dunes", children=[
                 node("Dune %d" % (i + 1), (x, -0.35, z), (0, a, 0), (w, 1.0, w * 0.6), layer=8,
                      components=renderer("SphereLow", "SandDark"))
                 for i, (x, z, w, a) in enumerate([(-10, 6, 9, 20), (9, 9, 11, -15), (0, 14, 12, 5),
                                                   (-14, -6, 8, 40), (14, -4, 9, -30)])])]
    rocks = node("Rocks", children=[rock(i, (x, z), s, k) for i, (x, z, s, k) in enumerate([
        (-9.5, 3.5, 1.6, "Rock"), (9.8, 2.5, 1.4, "RockLight"), (-4.0, 8.5, 1.8, "RockLight"),
        (5.5, 9.5, 2.0, "Rock"), (-11.5, -9.0, 1.0, "RockLight"), (8.8, -7.5, 1.1, "Rock"),
        (2.2, -10.2, 0.6, "Rock"), (-3.6, -10.0, 0.5, "RockLight")])])
    weeds = node("Seaweed", children=[seaweed(i, (x, z), h, k) for i, (x, z, h, k) in enumerate([
        (-8.6, 2.4, 3.2, "Weed"), (-10.4, 4.6, 4.0, "WeedLight"), (8.8, 1.4, 3.6, "WeedLight"),
        (10.6, 3.6, 2.8, "Weed"), (-3.2, 7.6, 3.4, "Weed"), (4.4, 8.4, 4.2, "WeedLight"),
        (6.6, 10.4, 3.0, "Weed"), (-12.0, -1.5, 2.4, "WeedLight"), (8.0, -6.6, 2.6, "Weed"),
        (-5.4, 11.0, 4.4, "WeedLight"), (0.8, 12.0, 3.8, "Weed")])])
    corals = node("Corals", children=[coral(i, (x, z), s, k) for i, (x, z, s, k) in enumerate([
        (-8.0, 0.6, 1.3, "CoralPink"), (9.0, -1.6, 1.2, "CoralOrange"), (3.8, 6.8, 1.4, "CoralPurple"),
        (-2.0, 6.2, 1.1, "CoralOrange"), (-6.0, -8.4, 1.0, "CoralPurple"), (5.6, -9.0, 1.0, "CoralPink")])])
    far = node("Far Reef", children=[
        node("Reef %d" % (i + 1), (r * math.sin(math.radians(a)), -1.0, r * math.cos(math.radians(a))),
             (0, a, 0), (w, h, w * 0.5),
             components=renderer("SphereLow", "FarReef" if i % 2 else "FarReefLight"))
        for i, (a, r, w, h) in enumerate([(-70, 34, 26, 14), (-40, 38, 30, 20), (-12, 42, 34, 16),
                                          (15, 40, 30, 22), (42, 37, 28, 15), (72, 33, 24, 18),
                                          (100, 34, 24, 14), (-100, 34, 24, 16),
                                          (135, 36, 30, 16), (-135, 36, 30, 18), (180, 38, 34, 16)])])
    rising = node("Bubbles", children=[
        bubbles("Bubbles Chest", (-8.0, 0.4, -2.8), 3), bubbles("Bubbles Rock", (-9.3, 1.2, 3.4), 4),
        bubbles("Bubbles Weed", (4.4, 0.4, 8.0), 3), bubbles("Bubbles Far", (9.6, 1.0, 2.4), 3),
        bubbles("Bubbles Front", (1.8, 0.2, -9.6), 2, (0.06, 0.14))])
    return node("Seabed", (0, FLOOR, 0), children=floor + [rocks, weeds, corals, far, rising])


def water():
    """Caustics dancing on the sand, and little fish swimming about."""
    frames = ["textures/caustics/caustics_%d.png" % k for k in range(8)]
    caustics = node("Caustics", (0, FLOOR + 14, 0), (90, 0, 0), components=[
        {"type": "Projector", "fields": {"orthographic": True, "orthographicSize": 16,
                                         "farClipPlane": 30, "ignoreLayers": 1,
                                         "material": mat("Caustics")}},
        {"type": "WaterEffect", "fields": {"fps": 10, "frames": frames}}])
    fish_kinds = ["FishOrange", "FishYellow", "FishBlue", "FishPink"]
    swimmers = node("Swimming Fish", children=[
        swimmer(i, (x, y, 0), fish_kinds[i % 4], s, v)
        for i, (x, y, s, v) in enumerate([(-4, 0, 0.7, 0.22), (3, 2, 0.6, 0.3), (0, -3, 0.8, 0.18),
                                          (-2, 3.5, 0.55, 0.26), (4.5, -1, 0.65, 0.2),
                                          (-4.5, -2.5, 0.6, 0.24)])])
    return [caustics, swimmers, light_rays()]


def reactive_dressing(scene):
    """Corals hop and bloop when touched or hit; rocks answer with a bubble; the ball
    lands and rolls on the sand."""
    seabed, groups = dressing_groups(scene, "Seabed")
    for i, c in enumerate(groups["Corals"]["children"]):
        ball_colliders(c["children"])
        KIT.make_reactive(c, "coral_%d" % (i + 1), "Hop", [sound("bloop", BLOOP, (0.9, 1.2), BANK)])
    for i, r in enumerate(groups["Rocks"]["children"]):
        ball_colliders(r["children"])
        KIT.make_reactive(r, "rock_%d" % (i + 1), "Spin",
                          [sound("bubble", BUBBLE, (0.8, 1.1), BANK)])
    seabed["children"].append(ground_collider())


def feedback():
    """An object's touch answer: a bubbly blub or a giggle, a wobble and sparkles."""
    return touch_feedback([sound("bubble", BUBBLE, (0.9, 1.2), BANK), sound("giggle", GIGGLE)])


def main():
    KIT.write_assets()
    clip_bank(BANK, ["bubble", "bloop"])
    write("animations/underwater/Sway.anim.json", {"name": "Sway", "loop": True, "curves": [
        {"property": "localEulerAngles.z", "keys": [
            {"time": 0, "value": -8}, {"time": 1.8, "value": 8}, {"time": 3.6, "value": -8}]}]})
    scene = KIT.scene(
        OBJECTS, (START_EYE, START_AT), (FINAL_EYE, FINAL_AT),
        camera={"backgroundColor": [0.3, 0.68, 0.78, 1], "fieldOfView": 50, "farClipPlane": 800},
        # Light from above, as through the water's surface.
        sun=node("Sun", rot=(70, -20, 0), components=[
            {"type": "Light", "fields": {"color": [0.92, 1.0, 0.96, 1], "intensity": 1.0}}]),
        dressing=dressing(),
        ambience=("sounds/underwater_ambience.wav", 0.35),
        music=("sounds/underwater_music.wav", 0.2),
        extras=water(), spawns=SPAWNS, feedback=feedback,
        free_play_target=FINAL_AT, ground=FLOOR)
    KIT.free_play(scene, reactive_dressing)
    write("scenes/Underwater.scene.json", scene)
    KIT.paint_splash()


if __name__ == "__main__":
    main()

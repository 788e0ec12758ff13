#!/usr/bin/env python3
"""Writes the Forest level's content: meshes, materials, object templates and
content/scenes/Forest.scene.json. The level is laid out here (positions,
camera poses) so a change of layout is one edit and one run:

    python3 tools/forest_content.py

What every level shares (pieces, parts, paint UI, camera poses, the scene's
frame) comes from tools/levelkit.py; this file holds the Forest's own.
"""
import math
import os
import sys

sys.dont_write_bytecode = True
sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from levelkit import (ROOT, WHITE, WIRE, Level, ball_colliders, basic_meshes,  # noqa: E402,F401
                      blob_material, dressing_groups, flight, ground_collider, home_button,
                      look_pose, node, normal_to_euler, object_view, on_ellipsoid,
                      outline_materials, particles, quat_y, r3, reaction_touch, sky_material, soft,
                      sound, touch_feedback, ui, unlit, wobble, write)

# The level's colours: a white base, the colours a child can name, and what
# mixing makes of them.
COLOURS = [
    ("white", [1, 1, 1, 1]), ("red", [0.93, 0.22, 0.2, 1]), ("yellow", [1.0, 0.85, 0.2, 1]),
    ("blue", [0.22, 0.45, 0.9, 1]), ("green", [0.3, 0.72, 0.3, 1]),
    ("orange", [1.0, 0.56, 0.15, 1]), ("purple", [0.58, 0.32, 0.78, 1]),
    ("pink", [1.0, 0.6, 0.75, 1]), ("light blue", [0.55, 0.8, 1.0, 1]),
    ("lime", [0.7, 0.9, 0.25, 1]), ("brown", [0.55, 0.36, 0.2, 1]), ("black", [0.15, 0.14, 0.16, 1]),
]
PALETTE = ["red", "yellow", "blue", "green", "brown", "black", "white", "orange"]
RECIPES = [("red", "yellow", "orange"), ("blue", "yellow", "green"), ("red", "blue", "purple"),
           ("red", "white", "pink"), ("blue", "white", "light blue"), ("green", "yellow", "lime"),
           ("red", "green", "brown")]
# Lively neighbours for the spawned copies.
VARIATIONS = {
    "red": ["red", "pink", "orange"], "yellow": ["yellow", "orange", "lime"],
    "blue": ["blue", "light blue", "purple"], "green": ["green", "lime"],
    "orange": ["orange", "red", "yellow"], "purple": ["purple", "pink", "blue"],
    "pink": ["pink", "red", "purple"], "light blue": ["light blue", "blue"],
    "lime": ["lime", "green", "yellow"], "brown": ["brown", "orange"],
    "white": ["white"], "black": ["black", "brown"],
}


KIT = Level("Forest", "forest", COLOURS, PALETTE, RECIPES, VARIATIONS, flat_meshes=("Box", "Roof"))
mesh, mat, renderer, shape, part, blob = KIT.mesh, KIT.mat, KIT.renderer, KIT.shape, KIT.part, KIT.blob


# ---------------------------------------------------------------- meshes
MESHES = {
    **basic_meshes(),
    "Ground": {"primitive": "Plane", "size": [400, 400], "subdivisions": 8},
    # Mushroom: a stem that swells a little at the foot, a round cap.
    "MushroomStem": {"primitive": "Lathe", "segments": 28, "profile": [
        [0, -0.2], [0.5, -0.2], [0.5, 0.06], [0.4, 0.3], [0.34, 0.65], [0.36, 0.95], [0, 1.0]]},
    "MushroomCap": {"primitive": "Lathe", "segments": 32, "profile": [
        [0, 0.82], [0.9, 0.84], [1.18, 0.92], [1.2, 1.05], [1.08, 1.38], [0.82, 1.66],
        [0.45, 1.84], [0, 1.9]]},
    # Tree trunk with a root flare.
    "TreeTrunk": {"primitive": "Lathe", "segments": 24, "profile": [
        [0, -0.2], [0.52, -0.2], [0.5, 0.06], [0.36, 0.3], [0.3, 0.5], [0.26, 1.4], [0.3, 1.9], [0, 2.0]]},
    # Tree stump for the owl: short, wide, flat top.
    "Stump": {"primitive": "Lathe", "segments": 28, "profile": [
        [0, -0.2], [0.84, -0.2], [0.82, 0.06], [0.68, 0.28], [0.64, 0.85], [0.62, 0.9], [0, 0.9]]},
    # Owl: an egg.
    "OwlBody": {"primitive": "Lathe", "segments": 32, "profile": [
        [0, 0], [0.35, 0.03], [0.55, 0.2], [0.62, 0.5], [0.58, 0.85], [0.46, 1.1],
        [0.26, 1.25], [0, 1.3]]},
    # Flower stem: a thin cylinder (made chunky enough to touch).
    "FlowerStem": {"primitive": "Cylinder", "radius": 0.09, "height": 1.0, "segments": 16},
    # House roof: a rounded prism along z.
    "Roof": {"primitive": "Extrusion", "depth": 2.3, "outline": [
        [-1.45, 0], [1.45, 0], [1.45, 0.12], [0.12, 1.18], [-0.12, 1.18], [-1.45, 0.12]]},
    # Path: a gentle S from the front of the clearing to the house door.
    "Path": None,
}


def path_outline():
    pts = []
    n = 18
    left, right = [], []
    for i in range(n + 1):
        t = i / n
        z = -9 + t * 14.2
        x = 1.3 * math.sin(t * math.pi * 1.3) + 0.5 * t
        w = 1.25 - 0.45 * t
        # Tangent for a constant width.
        dz = 14.2 / n
        dx = 1.3 * math.cos(t * math.pi * 1.3) * math.pi * 1.3 / n + 0.5 / n
        ln = math.hypot(dx, dz)
        nx, nz = dz / ln, -dx / ln
        left.append([x - nx * w, z - nz * w])
        right.append([x + nx * w, z + nz * w])
    # The outline is in the extrusion's xy plane; laid flat y becomes -z.
    for p in right:
        pts.append([round(p[0], 3), round(-p[1], 3)])
    for p in reversed(left):
        pts.append([round(p[0], 3), round(-p[1], 3)])
    return pts


MESHES["Path"] = {"primitive": "Extrusion", "depth": 0.04, "outline": path_outline()}

# ---------------------------------------------------------------- materials

MATERIALS = {
    # Paintable parts before the fill material: white paper.
    "Paper": soft(WHITE, 0.15, 0.55, (0.88, 0.9, 0.84)),
    **outline_materials(),
    "Sky": sky_material([0.38, 0.66, 0.96, 1], [0.86, 0.94, 1.0, 1], [1.0, 0.9, 0.7, 1]),
    "Blob": blob_material([0.16, 0.3, 0.12, 0.45]),
    "Grass": soft([0.56, 0.8, 0.42, 1], 0.0, 0.6, (0.75, 0.85, 0.6)),
    "Path": soft([0.96, 0.86, 0.62, 1], 0.0, 0.6),
    "Leaf": soft([0.36, 0.68, 0.32, 1], 0.05, 0.6),
    "LeafLight": soft([0.5, 0.78, 0.36, 1], 0.05, 0.6),
    "LeafDark": soft([0.26, 0.55, 0.3, 1], 0.05, 0.6),
    "Bark": soft([0.62, 0.44, 0.3, 1], 0.05, 0.6),
    "Stone": soft([0.62, 0.6, 0.64, 1], 0.15, 0.6),
    "Ink": soft([0.16, 0.14, 0.18, 1], 0.6, 0.3),
    "Shine": unlit([1, 1, 1, 1]),
    "FlowerPink": soft([1.0, 0.62, 0.78, 1], 0.1, 0.6),
    "FlowerYellow": soft([1.0, 0.88, 0.35, 1], 0.1, 0.6),
    "FlowerBlue": soft([0.55, 0.72, 1.0, 1], 0.1, 0.6),
    "Cloud": soft([1, 1, 1, 1], 0.0, 0.9, (0.85, 0.9, 1.0)),
}

KIT.meshes, KIT.materials = MESHES, MATERIALS
KIT.add_fill_materials()

# ---------------------------------------------------------------- colourable objects


def mushroom():
    spots = []
    for i, (polar, az, s) in enumerate([(18, 0, 0.34), (48, -40, 0.3), (52, 35, 0.32),
                                        (60, -95, 0.26), (62, 95, 0.26), (40, 160, 0.3)]):
        az += 180  # around the side facing the camera (-z)
        pos, nor = on_ellipsoid((0, 0.86, 0), (1.2, 1.04, 1.2), polar, az, sink=0.02)
        spots.append(shape("Spot %d" % (i + 1), "SphereLow", "Paper", pos, normal_to_euler(nor),
                           (s, 0.16, s), outline="OutlineThin"))
    blades = []
    for i, (x, z, h, lean) in enumerate([(-0.75, -0.55, 0.55, -18), (-0.55, -0.75, 0.7, -6),
                                         (-0.35, -0.72, 0.5, 12), (0.62, -0.6, 0.6, 14),
                                         (0.8, -0.4, 0.45, 24)]):
        blades.append(shape("Blade %d" % (i + 1), "SphereLow", "Paper", (x, h * 0.4, z), (0, 0, lean),
                            (0.22, h, 0.16), outline="OutlineThin"))
    return node("Mushroom", children=[
        blob(2.6),
        part("Cap", [shape("Cap Mesh", "MushroomCap", "Paper")]),
        part("Stem", [shape("Stem Mesh", "MushroomStem", "Paper")]),
        part("Spots", spots),
        part("Grass Tuft", blades),
    ])


def apple_tree():
    canopy = [shape("Canopy Middle", "Sphere", "Paper", (0, 2.9, 0), scale=(2.5, 2.2, 2.4)),
              shape("Canopy Left", "Sphere", "Paper", (-1.0, 2.35, -0.15), scale=(1.7, 1.55, 1.7)),
              shape("Canopy Right", "Sphere", "Paper", (1.05, 2.45, 0.1), scale=(1.6, 1.5, 1.6))]
    apples = []
    for i, (polar, az) in enumerate([(55, -25), (75, 20), (95, -55), (70, 60), (100, 5)]):
        pos, nor = on_ellipsoid((0, 2.9, 0), (1.25, 1.1, 1.2), polar, az + 180, sink=0.05)
        apples.append(shape("Apple %d" % (i + 1), "SphereLow", "Paper", pos, scale=(0.52, 0.5, 0.52)))
    return node("Apple Tree", children=[
        blob(3.6),
        part("Trunk", [shape("Trunk Mesh", "TreeTrunk", "Paper", scale=(1.7, 1, 1.7))]),
        part("Canopy", canopy),
        part("Apples", apples),
    ])


def flower():
    head_y = 1.55
    tilt = -20  # the head looks up and towards the camera
    petals = []
    for i in range(6):
        a = math.radians(i * 60 + 30)
        # Petals in the head's plane (xy, facing -z), then tilted.
        px, py = 0.42 * math.cos(a), 0.42 * math.sin(a)
        petals.append(shape("Petal %d" % (i + 1), "SphereLow", "Paper", (px, py, 0.02),
                            (0, 0, math.degrees(a)), (0.62, 0.36, 0.14), outline="OutlineThin"))
    return node("Flower", children=[
        blob(1.4),
        part("Petals", [node("Head", (0, head_y, 0), (tilt, 0, 0), children=petals)]),
        part("Heart", [node("Head", (0, head_y, 0), (tilt, 0, 0), children=[
            shape("Heart Mesh", "SphereLow", "Paper", (0, 0, -0.05), scale=(0.38, 0.38, 0.2),
                  outline="OutlineThin")])]),
        part("Stem", [shape("Stem Mesh", "FlowerStem", "Paper", (0, 0.75, 0), scale=(1, 1.5, 1),
                            outline="OutlineThin")]),
        part("Leaves", [
            shape("Leaf Left", "SphereLow", "Paper", (-0.28, 0.5, 0), (0, 0, 35), (0.55, 0.2, 0.3),
                  outline="OutlineThin"),
            shape("Leaf Right", "SphereLow", "Paper", (0.3, 0.72, 0), (0, 0, -35),
                  (0.55, 0.2, 0.3), outline="OutlineThin")]),
    ])


def hedgehog():
    spikes = []
    k = 0
    for polar in (20, 45, 70, 95):
        count = {20: 4, 45: 6, 70: 7, 95: 7}[polar]
        for j in range(count):
            az = -150 + 300 * (j + 0.5) / count  # all round but the face (-z)
            az += 0 if polar % 2 else 12
            pos, nor = on_ellipsoid((0, 0.72, 0.1), (0.72, 0.6, 0.85), polar, az, sink=0.12)
            # Spikes lean back, away from the face.
            nor = (nor[0], nor[1], nor[2] + 0.35)
            k += 1
            spikes.append(shape("Spike %d" % k, "Cone", "Paper", pos, normal_to_euler(nor),
                                (0.36, 0.42, 0.36), outline="OutlineThin"))
    feet = [shape("Foot %d" % (i + 1), "SphereLow", "Paper", (x, 0.1, z), scale=(0.3, 0.2, 0.4),
                  outline="OutlineThin")
            for i, (x, z) in enumerate([(-0.4, -0.45), (0.4, -0.45), (-0.42, 0.5), (0.42, 0.5)])]
    eyes = [node("Eye %d" % (i + 1), (x, 0.88, -0.66), tag="NonFill", scale=(0.11, 0.13, 0.08),
                 components=renderer("SphereLow", "Ink")) for i, x in enumerate((-0.2, 0.2))]
    return node("Hedgehog", children=[
        blob(2.0),
        part("Body", [shape("Body Mesh", "Sphere", "Paper", (0, 0.65, 0.1), scale=(1.3, 1.1, 1.6)),
                      shape("Snout", "Cone", "Paper", (0, 0.62, -0.72), (-90, 0, 0),
                            (0.5, 0.55, 0.42))] + eyes),
        part("Spikes", spikes),
        part("Nose", [shape("Nose Mesh", "SphereLow", "Paper", (0, 0.62, -1.02),
                            scale=(0.22, 0.2, 0.2), outline="OutlineThin")]),
        part("Feet", feet),
    ])


def owl():
    top = 0.9
    eyes, pupils = [], []
    for i, x in enumerate((-0.22, 0.22)):
        eyes.append(shape("Eye %d" % (i + 1), "SphereLow", "Paper", (x, top + 0.98, -0.44),
                          (0, x * 40, 0), (0.34, 0.34, 0.14), outline="OutlineThin"))
        pupils.append(node("Pupil %d" % (i + 1), (x * 1.02, top + 0.98, -0.52), tag="NonFill",
                           scale=(0.13, 0.15, 0.06), components=renderer("SphereLow", "Ink")))
    return node("Owl", children=[
        blob(2.3),
        part("Stump", [shape("Stump Mesh", "Stump", "Paper")]),
        part("Body", [shape("Body Mesh", "OwlBody", "Paper", (0, top, 0)),
                      shape("Ear Left", "Cone", "Paper", (-0.3, top + 1.22, 0), (0, 0, 22),
                            (0.2, 0.36, 0.2), outline="OutlineThin"),
                      shape("Ear Right", "Cone", "Paper", (0.3, top + 1.22, 0), (0, 0, -22),
                            (0.2, 0.36, 0.2), outline="OutlineThin")]),
        part("Belly", [shape("Belly Mesh", "Sphere", "Paper", (0, top + 0.48, -0.36),
                             scale=(0.8, 0.82, 0.5))]),
        part("Wings", [shape("Wing Left", "Sphere", "Paper", (-0.56, top + 0.55, 0.02), (0, 0, 12),
                             (0.26, 0.8, 0.6)),
                       shape("Wing Right", "Sphere", "Paper", (0.56, top + 0.55, 0.02),
                             (0, 0, -12), (0.26, 0.8, 0.6))]),
        part("Eyes", eyes + pupils),
        part("Beak", [shape("Beak Mesh", "Cone", "Paper", (0, top + 0.8, -0.56), (-110, 0, 0),
                            (0.3, 0.36, 0.24), outline="OutlineThin")]),
    ])


def house():
    return node("Little House", children=[
        blob(4.0),
        part("Walls", [shape("Walls Mesh", "Box", "Paper", (0, 0.85, 0), scale=(2.4, 1.7, 2.0))]),
        part("Roof", [shape("Roof Mesh", "Roof", "Paper", (0, 1.68, 0), scale=(1.05, 1.05, 1.02))]),
        part("Door", [shape("Door Mesh", "Box", "Paper", (-0.45, 0.55, -1.01),
                            scale=(0.62, 1.05, 0.08))]),
        part("Window", [shape("Window Mesh", "Box", "Paper", (0.55, 0.98, -1.01),
                              scale=(0.62, 0.55, 0.08))]),
        part("Chimney", [shape("Chimney Mesh", "Box", "Paper", (0.7, 2.55, 0.35),
                               scale=(0.36, 0.8, 0.36))]),
    ])


# Where each object stands (order of colouring), its turn about y, and what the
# camera looks at when it is framed (height of its middle, distance).
OBJECTS = [
    ("Mushroom", mushroom, (-3.6, 0, -2.6), 30, 1.0, 5.2),
    ("Apple Tree", apple_tree, (3.8, 0, 0.8), -15, 2.4, 9.0),
    ("Flower", flower, (-0.1, 0, -5.6), 0, 1.0, 3.6),
    ("Hedgehog", hedgehog, (2.2, 0, -3.4), -25, 0.7, 4.0),
    ("Owl", owl, (-4.2, 0, 2.4), 25, 1.4, 5.0),
    ("Little House", house, (0.6, 0, 6.2), 0, 1.5, 7.0),
]


# ---------------------------------------------------------------- dressing


def bg_tree(i, pos, s, kind):
    x, z = pos
    leaf = ["Leaf", "LeafLight", "LeafDark"][i % 3]
    kids = [node("Trunk", (0, 0.9 * s, 0), scale=(0.45 * s, 1.8 * s, 0.45 * s),
                 components=renderer("Cylinder", "Bark"))]
    if kind == "round":
        kids.append(node("Crown", (0, 2.6 * s, 0), scale=(2.4 * s, 2.3 * s, 2.4 * s),
                         components=renderer("SphereLow", leaf)))
    else:
        for k, (y, w) in enumerate([(1.7, 2.6), (2.6, 2.0), (3.4, 1.4)]):
            kids.append(node("Crown %d" % (k + 1), (0, y * s, 0), scale=(w * s, 1.5 * s, w * s),
                             components=renderer("Cone", leaf)))
    return node("Tree %d" % (i + 1), (x, 0, z), (0, i * 37 % 360, 0), children=kids)


def bush(i, pos, s):
    x, z = pos
    leaf = ["LeafLight", "Leaf", "LeafDark"][i % 3]
    balls = [node("Ball %d" % (k + 1), (dx * s, dy * s, dz * s), scale=(w * s, w * 0.85 * s, w * s),
                  components=renderer("SphereLow", leaf))
             for k, (dx, dy, dz, w) in enumerate([(0, 0.45, 0, 1.2), (-0.6, 0.32, 0.1, 0.85),
                                                 (0.62, 0.3, -0.05, 0.9)])]
    return node("Bush %d" % (i + 1), (x, 0, z), (0, i * 53 % 360, 0), children=balls)


def dressing():
    out = [node("Ground", components=renderer("Ground", "Grass")),
           node("Path", (0, 0.015, 0), (90, 0, 0), components=renderer("Path", "Path")),
           node("Sky", components=renderer("Sky", "Sky"))]
    trees = [(-9, 4, 1.3, "round"), (-12, 9, 1.6, "pine"), (-7, 11, 1.5, "round"),
             (-2.5, 14, 1.7, "pine"), (4, 13, 1.5, "round"), (9, 10, 1.7, "pine"),
             (12, 4, 1.4, "round"), (10.5, -3, 1.2, "pine"), (-11, -2, 1.3, "pine"),
             (-15, 15, 2.0, "round"), (15, 15, 2.0, "round"), (0, 20, 2.2, "round"),
             (-18, 4, 1.8, "pine"), (18, 2, 1.8, "pine"), (7, 18, 1.9, "pine"),
             (-8, 19, 1.9, "pine")]
    forest = node("Background Trees", children=[
        bg_tree(i, (x, z), s, k) for i, (x, z, s, k) in enumerate(trees)])
    bushes = [(-6.5, 0.5, 0.9), (6.5, -1.5, 0.8), (-2.8, 7.5, 0.8), (4.2, 7.8, 0.9),
              (-7.5, 6.5, 1.0), (8.5, 5.5, 1.0), (-8.5, -6.5, 0.9), (7.8, -7.5, 0.9)]
    shrubs = node("Bushes", children=[bush(i, (x, z), s) for i, (x, z, s) in enumerate(bushes)])
    stones = node("Stones", children=[
        node("Stone %d" % (i + 1), (x, 0.05, z), (0, i * 40, 0), (w, w * 0.5, w * 0.8),
             components=renderer("SphereLow", "Stone"))
        for i, (x, z, w) in enumerate([(2.4, -7.6, 0.5), (-1.7, -8.4, 0.4), (3.0, 3.6, 0.45),
                                       (-2.2, 4.4, 0.35), (1.8, -0.6, 0.3)])])
    wild = []
    for i, (x, z, m) in enumerate([(-5.8, -4.8, "FlowerPink"), (-6.2, -3.9, "FlowerYellow"),
                                   (5.6, -5.2, "FlowerBlue"), (6.1, -4.4, "FlowerPink"),
                                   (-1.9, 2.2, "FlowerYellow"), (2.8, 5.0, "FlowerBlue"),
                                   (-5.4, 8.2, "FlowerPink"), (5.6, 2.9, "FlowerYellow")]):
        wild.append(node("Wild Flower %d" % (i + 1), (x, 0, z), children=[
            node("Stalk", (0, 0.2, 0), scale=(0.05, 0.4, 0.05),
                 components=renderer("Cylinder", "Leaf")),
            node("Bloom", (0, 0.42, 0), scale=(0.24, 0.14, 0.24), components=renderer("SphereLow", m))]))
    clouds = [KIT.cloud(i, (x, y, z), s)
              for i, (x, y, z, s) in enumerate([(-30, 22, 80, 1.0), (10, 27, 90, 1.3),
                                                (40, 20, 70, 0.9), (-60, 30, 110, 1.4)])]
    return out + [forest, shrubs, stones, node("Wild Flowers", children=wild),
                  node("Clouds", children=clouds)]


def butterflies(name, pos, colour):
    """Slow bright specks drifting over the clearing."""
    return particles(
        name, pos, {"duration": 5, "loop": True, "playOnAwake": True,
                    "startLifetime": [4, 7], "startSpeed": [0.2, 0.6],
                    "startSize": [0.22, 0.32], "startColor": colour,
                    "gravityModifier": -0.01, "simulationSpace": "World", "maxParticles": 16},
        {"enabled": True, "rateOverTime": 2}, {"enabled": True, "shapeType": "Sphere", "radius": 5})


# ---------------------------------------------------------------- camera poses

START_EYE, START_AT = (0.0, 7.5, -17.0), (0.0, 1.2, 0.5)
FINAL_EYE, FINAL_AT = (0.0, 9.0, -15.5), (0.0, 1.0, -2.2)


SPAWNS = {
    "Mushroom": [((-5.1, 0, -1.5), 50, 0.5), ((-2.3, 0, -1.2), -20, 0.42)],
    "Apple Tree": [((7.5, 0, 5.5), 30, 0.8), ((-7.8, 0, 9.0), -40, 0.85), ((-9.6, 0, 1.2), 70, 0.7)],
    "Flower": [((-0.1 + 1.3 * math.sin(math.radians(a)), 0, -5.6 + 1.3 * math.cos(math.radians(a))),
                a, 0.5) for a in (70, 125, 235, 290)],
}


# Flights that pass over the clearing on their way to an object.
PASSES = {
    "Flower": [("Pass Over Clearing", (3.0, 6.5, -6.0), (0.5, 0.5, -3.0))],
    "Little House": [("Pass Along Path", (-1.0, 4.2, -1.5), (0.5, 1.0, 5.0))],
}



def reactive_dressing(scene):
    """Bushes hop and wild flowers spin when touched or hit; the ball rolls on the grass."""
    clearing, groups = dressing_groups(scene, "Clearing")
    for i, bush in enumerate(groups["Bushes"]["children"]):
        ball_colliders(bush["children"])
        KIT.make_reactive(bush, "bush_%d" % (i + 1), "Hop", [sound("boing", 2, (0.9, 1.2))])
    for i, flower in enumerate(groups["Wild Flowers"]["children"]):
        KIT.make_reactive(flower, "wild_flower_%d" % (i + 1), "Spin",
                          [sound("giggle", 5, (1.0, 1.3))], first=[
            {"type": "BoxCollider", "fields": {"center": [0, 0.3, 0], "size": [0.6, 0.7, 0.6]}}])
    clearing["children"].append(ground_collider())


def main():
    KIT.write_assets()
    scene = KIT.scene(
        OBJECTS, (START_EYE, START_AT), (FINAL_EYE, FINAL_AT),
        camera={"backgroundColor": [0.62, 0.8, 0.97, 1], "fieldOfView": 50, "farClipPlane": 800},
        sun=node("Sun", rot=(42, -30, 0), components=[
            {"type": "Light", "fields": {"color": [1.0, 0.93, 0.8, 1], "intensity": 1.0}}]),
        dressing=node("Clearing", children=dressing()),
        ambience=("sounds/forest_ambience.wav", 0.35),
        music=("sounds/forest_music.wav", 0.2),
        extras=[butterflies("Butterflies Yellow", (-2, 1.6, 0), [1.0, 0.9, 0.35, 1]),
                butterflies("Butterflies Pink", (2.5, 1.8, 2), [1.0, 0.6, 0.85, 1])],
        spawns=SPAWNS, passes=PASSES, free_play_target=FINAL_AT)
    KIT.free_play(scene, reactive_dressing)
    write("scenes/Forest.scene.json", scene)
    KIT.paint_splash()


if __name__ == "__main__":
    main()

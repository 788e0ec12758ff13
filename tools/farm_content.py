#!/usr/bin/env python3
"""Writes the Farm level's content: meshes, materials, object templates, the
animals' idle animations, its sound bank and content/scenes/Farm.scene.json.

    python3 tools/farm_content.py

A barnyard on a sunny day: a dirt yard inside a fence, fields beyond it, a
pond, a windmill turning and clouds drifting. What every level shares comes
from tools/levelkit.py; this file holds the Farm's own.
"""
import math
import os
import sys

sys.dont_write_bytecode = True
sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from levelkit import (POP, WHITE, WIRE, Level, ball_colliders, basic_meshes,  # noqa: E402
                      blob_material, clip, clip_bank, dressing_groups, ground_collider, hop_clip,
                      node, normal_to_euler, on_ellipsoid, outline_materials, sky_material, soft,
                      sound, touch_feedback, write)

COLOURS = [
    ("white", [1, 1, 1, 1]), ("red", [0.9, 0.2, 0.18, 1]), ("yellow", [1.0, 0.84, 0.18, 1]),
    ("blue", [0.22, 0.45, 0.9, 1]), ("green", [0.3, 0.7, 0.28, 1]),
    ("black", [0.15, 0.14, 0.16, 1]), ("orange", [1.0, 0.56, 0.15, 1]),
    ("pink", [1.0, 0.62, 0.72, 1]), ("brown", [0.56, 0.36, 0.2, 1]),
    ("grey", [0.6, 0.6, 0.63, 1]), ("light blue", [0.55, 0.8, 1.0, 1]),
    ("lime", [0.7, 0.9, 0.25, 1]),
]
PALETTE = ["red", "yellow", "blue", "green", "black", "white", "pink", "orange"]
# The first three are shown on the recipe panel: the farm's own mixes first.
RECIPES = [("black", "white", "grey"), ("red", "green", "brown"), ("red", "yellow", "orange"),
           ("blue", "yellow", "green"), ("red", "white", "pink"), ("blue", "white", "light blue"),
           ("green", "yellow", "lime")]
VARIATIONS = {
    "white": ["white", "grey"], "red": ["red", "pink", "orange"],
    "yellow": ["yellow", "orange", "lime"], "blue": ["blue", "light blue"],
    "green": ["green", "lime"], "black": ["black", "grey", "brown"],
    "orange": ["orange", "yellow", "red"], "pink": ["pink", "red", "white"],
    "brown": ["brown", "orange", "black"], "grey": ["grey", "white", "black"],
    "light blue": ["light blue", "blue", "white"], "lime": ["lime", "green", "yellow"],
}

KIT = Level("Farm", "farm", COLOURS, PALETTE, RECIPES, VARIATIONS,
            flat_meshes=("Box", "BarnRoof"))
mesh, renderer, shape, part, blob = KIT.mesh, KIT.renderer, KIT.shape, KIT.part, KIT.blob

# The farm's own clip bank: the animals' calls.
CALLS = "audio/Farm.json"
MOO, OINK, CLUCK = range(3)

# ---------------------------------------------------------------- meshes
MESHES = {
    **basic_meshes(),
    "Ground": {"primitive": "Plane", "size": [400, 400], "subdivisions": 8},
    "Tyre": {"primitive": "Torus", "majorRadius": 0.36, "minorRadius": 0.16, "segments": 28,
             "sides": 12},
    "Capsule": {"primitive": "Capsule", "radius": 0.5, "height": 2.0, "segments": 20, "rings": 6},
    # A barn's gambrel roof along z; its front cap is the gable.
    "BarnRoof": {"primitive": "Extrusion", "depth": 3.5, "outline": [
        [-2.1, 0], [2.1, 0], [2.1, 0.15], [1.35, 1.1], [0.15, 1.7], [-0.15, 1.7],
        [-1.35, 1.1], [-2.1, 0.15]]},
    # A haystack: a soft dome that bulges a little over its foot.
    "Haystack": {"primitive": "Lathe", "segments": 32, "profile": [
        [0, 0], [1.2, 0], [1.38, 0.35], [1.36, 0.8], [1.15, 1.35], [0.75, 1.8], [0.3, 2.02],
        [0, 2.05]]},
    # The windmill's tower: tapering, with a flat top for its cap.
    "MillTower": {"primitive": "Lathe", "segments": 24, "profile": [
        [0, 0], [1.5, 0], [1.4, 1.5], [1.05, 5.0], [0.95, 5.6], [0, 5.6]]},
    "Stem": {"primitive": "Cylinder", "radius": 0.1, "height": 1.0, "segments": 16},
}

# ---------------------------------------------------------------- materials
MATERIALS = dict(outline_materials())
MATERIALS.update({
    "Paper": soft(WHITE, 0.15, 0.55, (0.88, 0.9, 0.84)),
    "Sky": sky_material([0.34, 0.64, 0.97, 1], [0.88, 0.95, 1.0, 1], [1.0, 0.92, 0.7, 1]),
    "Blob": blob_material([0.2, 0.26, 0.1, 0.42]),
    "Grass": soft([0.58, 0.82, 0.4, 1], 0.0, 0.6, (0.75, 0.85, 0.6)),
    "Dirt": soft([0.9, 0.78, 0.56, 1], 0.0, 0.6, (0.85, 0.8, 0.7)),
    "Wheat": soft([0.98, 0.84, 0.42, 1], 0.02, 0.6),
    "Crop": soft([0.4, 0.7, 0.32, 1], 0.02, 0.6),
    "Soil": soft([0.72, 0.52, 0.36, 1], 0.0, 0.6),
    "Hill": soft([0.5, 0.76, 0.42, 1], 0.0, 0.7, (0.8, 0.9, 0.8)),
    "Fence": soft([0.98, 0.95, 0.88, 1], 0.05, 0.6),
    "Wood": soft([0.66, 0.46, 0.3, 1], 0.05, 0.6),
    "Water": soft([0.42, 0.72, 0.95, 1], 0.7, 0.5, (0.8, 0.9, 1.0)),
    "Lily": soft([0.36, 0.68, 0.32, 1], 0.05, 0.6),
    "Stone": soft([0.66, 0.64, 0.68, 1], 0.15, 0.6),
    "Leaf": soft([0.36, 0.66, 0.3, 1], 0.05, 0.6),
    "LeafLight": soft([0.5, 0.78, 0.36, 1], 0.05, 0.6),
    "MillWall": soft([0.97, 0.93, 0.86, 1], 0.05, 0.6),
    "MillRoof": soft([0.84, 0.36, 0.3, 1], 0.05, 0.6),
    "MillSail": soft([0.99, 0.98, 0.94, 1], 0.05, 0.7),
    "Ink": soft([0.16, 0.14, 0.18, 1], 0.6, 0.3),
    "Cloud": soft([1, 1, 1, 1], 0.0, 0.9, (0.85, 0.9, 1.0)),
})
KIT.meshes, KIT.materials = MESHES, MATERIALS
KIT.add_fill_materials()


def ink(name, pos, scale, mesh_name="SphereLow"):
    return KIT.ink(name, pos, scale, mesh_name)


def eye(name, centre, radii, azimuth, scale, polar=62):
    """A drawn eye just on a head's surface."""
    pos, _ = on_ellipsoid(centre, radii, polar, azimuth, sink=0.01)
    return KIT.ink(name, pos, scale)


def pivot(name, pos, pieces, turn=0):
    """A joint an idle animation turns, holding pieces placed relative to it;
    turn (about y) points them towards the camera without touching the joint."""
    if turn:
        pieces = [node("Turn", rot=(0, turn, 0), children=pieces)]
    return node(name, pos, children=pieces)


# ---------------------------------------------------------------- colourable objects
# The animals stand side on, their heads towards -x and turned a little towards
# the camera, so a child sees head, body and tail at once.

def barn():
    return node("Barn", children=[
        blob(5.4),
        part("Walls", [shape("Walls Mesh", "Box", "Paper", (0, 1.35, 0), scale=(3.8, 2.7, 3.2))]),
        part("Roof", [shape("Roof Mesh", "BarnRoof", "Paper", (0, 2.7, 0))]),
        part("Door", [shape("Door Mesh", "Box", "Paper", (0, 0.9, -1.62), scale=(1.5, 1.8, 0.1)),
                      shape("Door Board", "Box", "Paper", (0, 0.9, -1.69), (0, 0, 48),
                            (2.1, 0.16, 0.06), outline="OutlineThin")]),
        part("Hayloft Window", [shape("Window Mesh", "Box", "Paper", (0, 3.35, -1.8),
                                      scale=(0.95, 0.8, 0.1))]),
    ])


def cow():
    legs = [shape("Leg %d" % (i + 1), "Cylinder", "Paper", (x, 0.42, z), scale=(0.34, 0.84, 0.34),
                  outline="OutlineThin")
            for i, (x, z) in enumerate([(-0.7, -0.35), (0.7, -0.35), (-0.7, 0.35), (0.7, 0.35)])]
    tail = pivot("Tail Pivot", (1.05, 1.62, 0), [
        shape("Tail", "Cylinder", "Paper", (0.1, -0.45, 0), (0, 0, 12), (0.12, 0.9, 0.12),
              outline="OutlineThin"),
        shape("Tail Tuft", "SphereLow", "Paper", (0.2, -0.92, 0), scale=(0.26, 0.32, 0.26),
              outline="OutlineThin")])
    spots = []
    for i, (polar, az, s) in enumerate([(62, 200, 0.62), (70, 140, 0.56), (35, 175, 0.5),
                                        (95, 170, 0.48), (40, 250, 0.44)]):
        pos, nor = on_ellipsoid((0, 1.3, 0), (1.1, 0.6, 0.65), polar, az, sink=0.04)
        spots.append(shape("Spot %d" % (i + 1), "SphereLow", "Paper", pos, normal_to_euler(nor),
                           (s, 0.12, s * 0.85), outline="OutlineThin"))
    neck = (-1.0, 1.62, 0)
    head = pivot("Neck", neck, [
        # A broad head over a wide, flat muzzle, ears out to the sides and
        # short horns: a cow's face, not a goat's long one.
        shape("Head Mesh", "Sphere", "Paper", (-0.38, 0.1, -0.05), (0, 0, -10), (0.9, 0.84, 0.94)),
        shape("Muzzle", "SphereLow", "Paper", (-0.74, -0.2, -0.05), scale=(0.56, 0.5, 0.86),
              outline="OutlineThin"),
        shape("Ear Left", "SphereLow", "Paper", (-0.3, 0.3, -0.6), (-25, 0, 0), (0.26, 0.14, 0.44),
              outline="OutlineThin"),
        shape("Ear Right", "SphereLow", "Paper", (-0.3, 0.3, 0.5), (25, 0, 0), (0.26, 0.14, 0.44),
              outline="OutlineThin"),
        eye("Eye Left", (-0.38, 0.1, -0.05), (0.45, 0.42, 0.47), -135, (0.11, 0.14, 0.08)),
        eye("Eye Right", (-0.38, 0.1, -0.05), (0.45, 0.42, 0.47), -50, (0.11, 0.14, 0.08)),
        ink("Nostril Left", (-1.01, -0.2, -0.26), (0.08, 0.1, 0.07)),
        ink("Nostril Right", (-1.01, -0.2, 0.16), (0.08, 0.1, 0.07))], turn=-35)
    horns = pivot("Neck", neck, [
        shape("Horn Left", "Cone", "Paper", (-0.34, 0.56, -0.36), (-55, 0, 8), (0.2, 0.34, 0.2),
              outline="OutlineThin"),
        shape("Horn Right", "Cone", "Paper", (-0.34, 0.56, 0.28), (55, 0, 8), (0.2, 0.34, 0.2),
              outline="OutlineThin")], turn=-35)
    return node("Cow", children=[
        blob(3.2),
        part("Body", [shape("Body Mesh", "Sphere", "Paper", (0, 1.3, 0), scale=(2.2, 1.2, 1.3)),
                      shape("Udder", "SphereLow", "Paper", (0.35, 0.72, 0), scale=(0.5, 0.3, 0.45),
                            outline="OutlineThin"), tail] + legs),
        part("Spots", spots),
        part("Head", [head]),
        part("Horns", [horns]),
    ])


def pig():
    legs = [shape("Leg %d" % (i + 1), "Cylinder", "Paper", (x, 0.2, z), scale=(0.3, 0.44, 0.3),
                  outline="OutlineThin")
            for i, (x, z) in enumerate([(-0.5, -0.3), (0.5, -0.3), (-0.5, 0.3), (0.5, 0.3)])]
    # A chunky curl with a knot in its middle, so a finger finds no hole.
    tail = pivot("Tail Pivot", (0.88, 0.95, 0), [
        shape("Tail Curl", "Tyre", "Paper", (0.18, 0.08, 0), (90, 0, 0), (0.62, 0.62, 0.62),
              outline="OutlineThin"),
        shape("Tail Knot", "SphereLow", "Paper", (0.18, 0.08, 0), scale=(0.3, 0.3, 0.2),
              outline="OutlineThin")])
    return node("Pig", children=[
        blob(2.4),
        part("Body", [shape("Body Mesh", "Sphere", "Paper", (0, 0.8, 0), scale=(1.75, 1.15, 1.2)),
                      shape("Head Mesh", "Sphere", "Paper", (-0.82, 0.98, -0.1),
                            scale=(0.9, 0.86, 0.88)),
                      eye("Eye Left", (-0.82, 0.98, -0.1), (0.45, 0.43, 0.44), -140,
                          (0.1, 0.12, 0.08)),
                      eye("Eye Right", (-0.82, 0.98, -0.1), (0.45, 0.43, 0.44), -55,
                          (0.1, 0.12, 0.08))] + legs),
        part("Snout", [shape("Snout Mesh", "Cylinder", "Paper", (-1.27, 0.92, -0.16), (0, -20, 90),
                             (0.46, 0.2, 0.46)),
                       ink("Nostril Left", (-1.38, 0.93, -0.3), (0.06, 0.1, 0.06)),
                       ink("Nostril Right", (-1.4, 0.93, -0.08), (0.06, 0.1, 0.06))]),
        part("Ears", [shape("Ear Left", "Cone", "Paper", (-0.78, 1.42, -0.36), (-20, 0, 30),
                            (0.36, 0.36, 0.16), outline="OutlineThin"),
                      shape("Ear Right", "Cone", "Paper", (-0.78, 1.42, 0.2), (20, 0, 30),
                            (0.36, 0.36, 0.16), outline="OutlineThin")]),
        part("Tail", [tail]),
    ])


def chicken():
    neck = (-0.32, 0.95, 0)
    wings = [pivot("Wing Pivot Near", (0.05, 0.78, -0.36), [
                 shape("Wing Near", "Sphere", "Paper", (0.1, -0.08, 0), (0, 0, -18),
                       (0.62, 0.38, 0.14))]),
             pivot("Wing Pivot Far", (0.05, 0.78, 0.36), [
                 shape("Wing Far", "Sphere", "Paper", (0.1, -0.08, 0), (0, 0, -18),
                       (0.62, 0.38, 0.14))])]
    feathers = [shape("Tail Feather %d" % (i + 1), "SphereLow", "Paper", (0.5, 0.95 + i * 0.08, 0),
                      (0, 0, 30 + i * 25), (0.48, 0.2, 0.16), outline="OutlineThin")
                for i in range(3)]
    legs = [shape("Leg %d" % (i + 1), "Cylinder", "Paper", (0, 0.16, z), scale=(0.08, 0.32, 0.08),
                  outline="OutlineThin") for i, z in enumerate((-0.14, 0.14))]
    return node("Chicken", children=[
        blob(1.3),
        part("Body", [shape("Body Mesh", "Sphere", "Paper", (0.05, 0.62, 0), scale=(0.95, 0.72, 0.72)),
                      pivot("Neck", neck, [
                          shape("Head Mesh", "Sphere", "Paper", (-0.05, 0.2, 0),
                                scale=(0.46, 0.5, 0.44)),
                          eye("Eye Left", (-0.05, 0.2, 0), (0.23, 0.25, 0.22), -140,
                              (0.07, 0.09, 0.05)),
                          eye("Eye Right", (-0.05, 0.2, 0), (0.23, 0.25, 0.22), -40,
                              (0.07, 0.09, 0.05))], turn=-30)]
              + feathers + legs),
        part("Comb", [pivot("Neck", neck, [
            shape("Comb %d" % (i + 1), "SphereLow", "Paper", (-0.14 + i * 0.13, 0.5 - abs(i - 1) * 0.04, 0),
                  scale=(0.16, 0.24, 0.08), outline="OutlineThin") for i in range(3)],
            turn=-30)]),
        part("Beak", [pivot("Neck", neck, [
            shape("Beak Mesh", "Cone", "Paper", (-0.34, 0.18, 0), (0, 0, 90), (0.2, 0.26, 0.2),
                  outline="OutlineThin"),
            shape("Wattle", "SphereLow", "Paper", (-0.24, 0.02, 0), scale=(0.11, 0.18, 0.08),
                  outline="OutlineThin")], turn=-30)]),
        part("Wings", wings),
    ])


def tractor():
    wheels = []
    for i, (x, z, s) in enumerate([(-0.95, -0.72, 0.95), (-0.95, 0.72, 0.95), (0.75, -0.8, 1.6),
                                   (0.75, 0.8, 1.6)]):
        wheels.append(shape("Wheel %d" % (i + 1), "Tyre", "Paper", (x, s * 0.5, z), (90, 0, 0),
                            (s * 1.0, s * 1.0, s * 1.0)))
        wheels.append(shape("Hub %d" % (i + 1), "Cylinder", "Paper", (x, s * 0.5, z), (90, 0, 0),
                            (s * 0.42, 0.18, s * 0.42), outline="OutlineThin"))
    return node("Tractor", children=[
        blob(3.6),
        part("Body", [shape("Hood", "Box", "Paper", (-0.55, 1.0, 0), scale=(1.9, 0.85, 1.1)),
                      shape("Chassis", "Box", "Paper", (0.3, 0.72, 0), scale=(2.6, 0.4, 1.0)),
                      shape("Grille", "Box", "Paper", (-1.52, 1.0, 0), scale=(0.08, 0.6, 0.8),
                            outline="OutlineThin")]),
        part("Cabin", [shape("Cabin Mesh", "Box", "Paper", (0.75, 1.75, 0), scale=(1.2, 1.25, 1.15)),
                       shape("Cabin Roof", "Box", "Paper", (0.75, 2.45, 0), scale=(1.45, 0.14, 1.35),
                             outline="OutlineThin")]),
        part("Wheels", wheels),
        part("Exhaust", [shape("Pipe", "Cylinder", "Paper", (-0.9, 1.75, -0.25), scale=(0.18, 0.9, 0.18),
                               outline="OutlineThin"),
                         shape("Pipe Cap", "Cylinder", "Paper", (-0.9, 2.24, -0.25),
                               scale=(0.26, 0.1, 0.26), outline="OutlineThin")]),
    ])


def sunflower():
    head_y, tilt = 2.3, -12
    petals = []
    for i in range(10):
        a = math.radians(i * 36)
        petals.append(shape("Petal %d" % (i + 1), "SphereLow", "Paper",
                            (0.55 * math.cos(a), 0.55 * math.sin(a), 0.03),
                            (0, 0, math.degrees(a)), (0.62, 0.28, 0.12), outline="OutlineThin"))
    return node("Sunflower", children=[
        blob(1.4),
        part("Petals", [node("Head", (0, head_y, 0), (tilt, 0, 0), children=petals)]),
        part("Heart", [node("Head", (0, head_y, 0), (tilt, 0, 0), children=[
            shape("Heart Mesh", "SphereLow", "Paper", (0, 0, -0.05), scale=(0.68, 0.68, 0.24))])]),
        part("Stem", [shape("Stem Mesh", "Stem", "Paper", (0, 1.1, 0), scale=(1.2, 2.2, 1.2),
                            outline="OutlineThin")]),
        part("Leaves", [
            shape("Leaf Left", "SphereLow", "Paper", (-0.38, 0.8, 0), (0, 0, 30), (0.75, 0.26, 0.36),
                  outline="OutlineThin"),
            shape("Leaf Right", "SphereLow", "Paper", (0.4, 1.25, 0), (0, 0, -30), (0.75, 0.26, 0.36),
                  outline="OutlineThin")]),
    ])


def haystack():
    bales = [shape("Bale %d" % (i + 1), "Box", "Paper", (x, 0.3, z), (0, yaw, 0), (1.0, 0.6, 0.62))
             for i, (x, z, yaw) in enumerate([(-0.95, -1.45, 8), (0.35, -1.6, -6)])]
    return node("Haystack", children=[
        blob(3.4),
        part("Stack", [shape("Stack Mesh", "Haystack", "Paper")]),
        part("Tuft", [shape("Tuft Mesh", "SphereLow", "Paper", (0, 2.05, 0), scale=(0.8, 0.45, 0.8)),
                      shape("Straw", "Cylinder", "Paper", (0.12, 2.4, -0.05), (0, 0, -16),
                            (0.1, 0.6, 0.1), outline="OutlineThin")]),
        part("Bales", bales),
    ])


# Where each object stands (order of colouring), its turn about y, and what the
# camera looks at when it is framed (height of its middle, distance).
OBJECTS = [
    ("Cow", cow, (-4.0, 0, -1.5), 20, 1.2, 5.6),
    ("Pig", pig, (2.4, 0, -4.4), -15, 0.85, 4.4),
    ("Chicken", chicken, (-1.2, 0, -6.4), 10, 0.7, 3.2),
    ("Sunflower", sunflower, (5.4, 0, -2.0), -25, 1.5, 5.0),
    ("Haystack", haystack, (-5.6, 0, 4.2), 30, 1.1, 6.2),
    ("Tractor", tractor, (4.9, 0, 3.6), -20, 1.2, 6.2),
    # Close enough that the haystack and tractor stay out of the barn's corners.
    ("Barn", barn, (0, 0, 8.6), 0, 1.7, 8.2),
]

SPAWNS = {
    "Chicken": [((-0.3, 0, -7.0), -25, 0.42), ((-2.2, 0, -6.9), 35, 0.4),
                ((-0.5, 0, -5.6), 70, 0.38)],
    # In the back corner beside the barn, clear of the other views and of the
    # final view's edges.
    "Sunflower": [((-6.2, 0, 10.0), 20, 0.8), ((-4.6, 0, 10.8), 40, 0.72),
                  ((-8.2, 0, 8.0), 0, 0.76)],
}

# How the animals idle (on the object's own animator, beside its hop) and what
# each calls when touched.
IDLES = {
    "Cow": {"length": 3.0, "nod": ["Head/Neck", "Horns/Neck"], "swish": ["Body/Tail Pivot"]},
    "Pig": {"length": 2.2, "nod": [], "swish": ["Tail/Tail Pivot"]},
    "Chicken": {"length": 1.6, "nod": ["Body/Neck", "Comb/Neck", "Beak/Neck"],
                "flap": ["Wings/Wing Pivot Near", "Wings/Wing Pivot Far"]},
}
CALL_OF = {"Cow": ("moo", MOO), "Pig": ("oink", OINK), "Chicken": ("cluck", CLUCK)}

START_EYE, START_AT = (0.0, 8.0, -18.5), (0.0, 1.2, 1.0)
FINAL_EYE, FINAL_AT = (0.0, 11.0, -21.0), (0.0, 0.5, -3.5)

# ---------------------------------------------------------------- dressing


def fence():
    """Posts and two rails round three sides of the yard."""
    kids = []
    runs = [("Left", (-9.0, -9.0), (-9.0, 12.0)), ("Right", (9.0, -9.0), (9.0, 12.0)),
            ("Back", (-9.0, 12.0), (9.0, 12.0))]
    for name, (x0, z0), (x1, z1) in runs:
        length = math.hypot(x1 - x0, z1 - z0)
        yaw = math.degrees(math.atan2(x1 - x0, z1 - z0))
        n = int(length / 1.75)
        posts = [node("Post %d" % (k + 1), (x0 + (x1 - x0) * k / n, 0.55, z0 + (z1 - z0) * k / n),
                      scale=(0.22, 1.1, 0.22), components=renderer("Box", "Fence"))
                 for k in range(n + 1)]
        rails = [node("Rail %d" % (k + 1), ((x0 + x1) / 2, y, (z0 + z1) / 2), (0, yaw, 0),
                      (0.1, 0.16, length), components=renderer("Box", "Fence"))
                 for k, y in enumerate((0.45, 0.85))]
        kids.append(node("Fence %s" % name, children=posts + rails))
    return node("Fence", children=kids)


def fields():
    """Crop rows beyond the fence: wheat on the left, greens on the right, ploughed behind."""
    kids = []
    for name, x0, mat in (("Wheat Field", -22.0, "Wheat"), ("Green Field", 10.5, "Crop")):
        rows = [node("Row %d" % (k + 1), (x0 + k * 1.2, 0.15, 2.0), scale=(0.75, 0.3, 22),
                     components=renderer("Box", mat))
                for k in range(10)]
        kids.append(node(name, children=[
            node("Soil", (x0 + 5.4, 0.02, 2.0), scale=(12.5, 0.04, 23),
                 components=renderer("Box", "Soil"))] + rows))
    rows = [node("Row %d" % (k + 1), (0, 0.12, 14.5 + k * 1.2), scale=(24, 0.24, 0.6),
                 components=renderer("Box", "Crop" if k % 2 else "Wheat")) for k in range(8)]
    kids.append(node("Back Field", children=[
        node("Soil", (0, 0.02, 18.7), scale=(25, 0.04, 10.5), components=renderer("Box", "Soil"))]
        + rows))
    return node("Fields", children=kids)


def pond():
    stones = [node("Stone %d" % (k + 1),
                   (2.3 * math.sin(a), 0.08, 1.55 * math.cos(a)), (0, k * 47, 0),
                   (0.55, 0.3, 0.45), components=renderer("SphereLow", "Stone"))
              for k, a in enumerate(math.radians(d) for d in range(0, 360, 30))]
    pads = [node("Lily Pad %d" % (k + 1), (x, 0.07, z), scale=(0.55, 0.02, 0.55),
                 components=renderer("Cylinder", "Lily"))
            for k, (x, z) in enumerate([(-0.8, -0.3), (0.6, 0.4), (0.2, -0.7)])]
    reeds = [node("Reed %d" % (k + 1), (x, 0.45, z), (0, 0, lean), (0.08, 0.9, 0.08),
                  components=renderer("Cylinder", "Leaf"))
             for k, (x, z, lean) in enumerate([(1.9, 0.9, -8), (2.1, 0.6, 6), (1.7, 1.1, 12)])]
    return node("Pond", (7.0, 0, -7.2), children=[
        node("Water", (0, 0.03, 0), scale=(4.4, 0.06, 3.0), components=renderer("Cylinder", "Water"))]
        + stones + pads + reeds)


def windmill():
    sails = [node("Sail %d" % (k + 1), rot=(0, 0, k * 90), children=[
        node("Arm", (0, 1.6, 0), scale=(0.14, 3.2, 0.1), components=renderer("Box", "Wood")),
        node("Cloth", (0.32, 1.95, -0.04), scale=(0.5, 2.3, 0.05),
             components=renderer("Box", "MillSail"))]) for k in range(4)]
    return node("Windmill", (-13.0, 0, 17.0), (0, 15, 0), children=[
        node("Tower", components=renderer("MillTower", "MillWall")),
        node("Cap", (0, 6.3, 0), scale=(2.3, 1.5, 2.3), components=renderer("Cone", "MillRoof")),
        node("Door", (0, 0.65, -1.44), (-4, 0, 0), (0.8, 1.3, 0.1), components=renderer("Box", "Wood")),
        # The sails turn slowly in the breeze.
        node("Sails", (0, 5.9, -1.35), components=[
            {"type": "Animation", "fields": {"clip": "animations/farm/Sails.anim.json"}}],
            children=[node("Hub", scale=(0.5, 0.5, 0.5), components=renderer("SphereLow", "Wood"))]
            + sails),
    ])


def tree(i, pos, s):
    x, z = pos
    return node("Tree %d" % (i + 1), (x, 0, z), (0, i * 41 % 360, 0), children=[
        node("Trunk", (0, 0.9 * s, 0), scale=(0.45 * s, 1.8 * s, 0.45 * s),
             components=renderer("Cylinder", "Wood")),
        node("Crown", (0, 2.6 * s, 0), scale=(2.4 * s, 2.2 * s, 2.4 * s),
             components=renderer("SphereLow", "Leaf" if i % 2 else "LeafLight"))])


def dressing():
    hills = [node("Hill %d" % (k + 1), (x, 0, z), scale=(w, h, w * 0.6),
                  components=renderer("SphereLow", "Hill"))
             for k, (x, z, w, h) in enumerate([(-40, 70, 60, 14), (20, 80, 70, 18), (60, 60, 50, 12),
                                               (-75, 50, 45, 10)])]
    trees = [(-12, 8, 1.2), (12.5, 9, 1.3), (-15, 24, 1.6), (15, 25, 1.5), (4, 27, 1.7),
             (-25, 20, 1.8), (26, 16, 1.7), (-11, -4, 1.1)]
    clouds = [KIT.cloud(i, (x, y, z), s)
              for i, (x, y, z, s) in enumerate([(-30, 22, 80, 1.0), (12, 27, 90, 1.3),
                                                (42, 20, 70, 0.9), (-62, 30, 110, 1.4),
                                                (-8, 33, 120, 1.1)])]
    return [node("Ground", components=renderer("Ground", "Grass")),
            node("Yard", (0, -0.005, 0.5), scale=(17.5, 0.02, 20), components=renderer("Cylinder", "Dirt")),
            node("Sky", components=renderer("Sky", "Sky")),
            node("Hills", children=hills),
            fields(), fence(), pond(), windmill(),
            node("Trees", children=[tree(i, (x, z), s) for i, (x, z, s) in enumerate(trees)]),
            # The clouds drift across the sky and back.
            node("Clouds", components=[
                {"type": "Animation", "fields": {"clip": "animations/farm/CloudDrift.anim.json"}}],
                children=clouds)]


def animations():
    write("animations/farm/Sails.anim.json", {
        "name": "Sails", "loop": True, "curves": [
            {"property": "localEulerAngles.z", "keys": [{"time": 0, "value": 0},
                                                        {"time": 9, "value": -360}]}]})
    write("animations/farm/CloudDrift.anim.json", {
        "name": "CloudDrift", "loop": True, "curves": [
            {"property": "localPosition.x", "interpolation": "smooth",
             "keys": [{"time": 0, "value": -8}, {"time": 45, "value": 8}, {"time": 90, "value": -8}]}]})


def idle_clip(name, idle):
    """A looping idle: heads nod, tails swish, wings flap, all from rest and back."""
    t = idle["length"]
    curves = []
    for path in idle.get("nod", []):
        curves.append({"path": path, "type": "Transform", "property": "localEulerAngles.z",
                       "interpolation": "smooth", "keys": [
                           {"time": 0, "value": 0}, {"time": t * 0.3, "value": 12},
                           {"time": t * 0.55, "value": 0}, {"time": t, "value": 0}]})
    for path in idle.get("swish", []):
        curves.append({"path": path, "type": "Transform", "property": "localEulerAngles.x",
                       "interpolation": "smooth", "keys": [
                           {"time": 0, "value": 0}, {"time": t * 0.25, "value": 22},
                           {"time": t * 0.5, "value": 0}, {"time": t * 0.75, "value": -22},
                           {"time": t, "value": 0}]})
    for k, path in enumerate(idle.get("flap", [])):
        side = 1 if k == 0 else -1
        curves.append({"path": path, "type": "Transform", "property": "localEulerAngles.x",
                       "interpolation": "smooth", "keys": [
                           {"time": 0, "value": 0}, {"time": t * 0.7, "value": 0},
                           {"time": t * 0.8, "value": 25 * side}, {"time": t * 0.9, "value": 0},
                           {"time": t, "value": 0}]})
    c = clip("Idle", t, curves)
    c["loop"] = True
    return c


def animal_controller(name, idle):
    """The object's hop (when hit, finished or come alive) over a looping idle."""
    hop = hop_clip()
    triggers = ("Hit", "Done", "Start")
    path = "animations/farm/%sIdle.controller.json" % name
    write(path, {
        "parameters": [{"name": n, "type": "Trigger"} for n in triggers],
        "clips": {"Idle": idle_clip(name, idle), "Hop": hop},
        "layers": [{"name": "Base Layer", "defaultState": "Idle", "anyState": [
            {"to": "Hop", "duration": 0, "canTransitionToSelf": True,
             "conditions": [{"parameter": n, "mode": "If"}]} for n in ("Hit", "Done")],
            "states": [{"name": "Idle", "clip": "Idle"},
                       {"name": "Hop", "clip": "Hop",
                        "transitions": [{"to": "Idle", "exitTime": 1, "duration": 0.1}]}]}]})
    return path


def animals():
    """The animals idle out of step, answer a touch with their call, and keep their
    shadow on the ground when they hop."""
    for name in (n for n, *_ in OBJECTS):
        tree = KIT.trees[name.replace(" ", "")]
        tree["id"] = "root"
        shadow = next(c for c in tree["children"] if c["name"] == "Shadow")
        shadow["components"].append({"type": "Corvale.Fablewick.ShadowFollow", "fields": {
            "axisLocked": "Y", "target": {"ref": "root"}, "lockedPosition": [0, 0.02, 0]}})
        if name in IDLES:
            controller = animal_controller(name, IDLES[name])
            comps = [c for c in tree["components"] if c["type"] != "Animator"]
            comps.append({"type": "Animator",
                          "fields": {"runtimeAnimatorController": controller}})
            comps.append({"type": "Corvale.Tools.RandomStartAnimation"})
            tree["components"] = comps
        if name in CALL_OF:
            call, index = CALL_OF[name]
            for c in tree["components"]:
                if c["type"] == "Corvale.Tools.TouchCovfefe":
                    c["fields"]["play"] = [sound(call, index, (0.92, 1.08), bank=CALLS),
                                           sound("pop", POP, (0.9, 1.15))]
        write(KIT.template(name.replace(" ", "")), tree)


def reactive_dressing(scene):
    """Trees hop and lily pads spin when touched or hit; the ball rolls on the yard."""
    yard, groups = dressing_groups(scene, "Barnyard")
    for i, t in enumerate(groups["Trees"]["children"]):
        ball_colliders(t["children"][1:2])
        KIT.make_reactive(t, "tree_%d" % (i + 1), "Hop", [sound("boing", 2, (0.9, 1.2))])
    for c in groups["Pond"]["children"]:
        if c["name"].startswith("Lily Pad"):
            KIT.make_reactive(c, c["name"].lower().replace(" ", "_"), "Spin",
                              [sound("giggle", 5, (1.0, 1.3))],
                              first=[{"type": "BoxCollider", "fields": {"size": [1, 6, 1]}}])
    yard["children"].append(ground_collider())


def main():
    KIT.write_assets()
    animations()
    clip_bank(CALLS, ["moo", "oink", "cluck"])
    scene = KIT.scene(
        OBJECTS, (START_EYE, START_AT), (FINAL_EYE, FINAL_AT),
        camera={"backgroundColor": [0.62, 0.8, 0.97, 1], "fieldOfView": 50, "farClipPlane": 800},
        sun=node("Sun", rot=(45, -35, 0), components=[
            {"type": "Light", "fields": {"color": [1.0, 0.94, 0.8, 1], "intensity": 1.05}}]),
        dressing=node("Barnyard", children=dressing()),
        ambience=("sounds/farm_ambience.wav", 0.35),
        music=("sounds/farm_music.wav", 0.2),
        spawns=SPAWNS, feedback=touch_feedback, free_play_target=(0, 1.0, 1.5))
    KIT.free_play(scene, reactive_dressing)
    animals()
    write("scenes/Farm.scene.json", scene)
    KIT.paint_splash()


if __name__ == "__main__":
    main()

#!/usr/bin/env python3
"""Writes the Forest level's content: meshes, materials, object templates and
content/scenes/Forest.scene.json. The level is laid out here (positions,
camera poses) so a change of layout is one edit and one run:

    python3 tools/forest_content.py

Objects face -z, towards the camera's start pose. Every paintable part is a
child of its object with its own mesh renderer(s); each renderer has an
outline child (the inverted hull, tagged "NonFill").
"""
import json
import math
import os

ROOT = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "content")
# The colouring and camera components are wired in once the game has them.
WIRE = all(os.path.exists(os.path.join(ROOT, "..", "src", "game", f))
           for f in ("Painter.h", "PartTouch.h", "CinematicCamera.h", "CameraManned.h"))

PAINTER = "Corvale.Fablewick.Painter"
OBJECT_COLOR = "Corvale.Fablewick.ObjectColor"
PART_TOUCH = "Corvale.Fablewick.PartTouch"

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


def write(rel, data):
    path = os.path.join(ROOT, rel)
    os.makedirs(os.path.dirname(path), exist_ok=True)
    with open(path, "w") as f:
        json.dump(data, f, indent=1)
        f.write("\n")


def r3(v):
    return [round(float(x), 4) for x in v]


# ---------------------------------------------------------------- meshes
MESHES = {
    "Sphere": {"primitive": "Sphere", "radius": 0.5, "segments": 32, "rings": 16},
    "SphereLow": {"primitive": "Sphere", "radius": 0.5, "segments": 20, "rings": 10},
    "Ground": {"primitive": "Plane", "size": [400, 400], "subdivisions": 8},
    "Quad": {"primitive": "Quad", "size": [1, 1]},
    "Cone": {"primitive": "Cone", "radius": 0.5, "height": 1.0, "segments": 20},
    "Cylinder": {"primitive": "Cylinder", "radius": 0.5, "height": 1.0, "segments": 24},
    "Box": {"primitive": "Box", "size": [1, 1, 1]},
    "Sky": {"primitive": "Sphere", "radius": 300, "segments": 32, "rings": 16},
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
WHITE = [1, 1, 1, 1]


def soft(color, gloss=0.1, wrap=0.5, ground=(0.8, 0.85, 0.7)):
    return {"shader": "Soft", "properties": {
        "_Color": color, "_Glossiness": gloss, "_Wrap": wrap, "_GroundTint": list(ground) + [1]}}


MATERIALS = {
    # Paintable parts before the fill material: white paper.
    "Paper": soft(WHITE, 0.15, 0.55, (0.88, 0.9, 0.84)),
    "Outline": {"shader": "Outline", "cull": "front",
                "properties": {"_Color": [0.24, 0.22, 0.26, 1], "_Width": 0.025}},
    "OutlineThin": {"shader": "Outline", "cull": "front",
                    "properties": {"_Color": [0.24, 0.22, 0.26, 1], "_Width": 0.014}},
    "Sky": {"shader": "Sky", "cull": "front", "zWrite": False, "renderQueue": 1000,
            "properties": {"_Color": [0.38, 0.66, 0.96, 1], "_HorizonColor": [0.86, 0.94, 1.0, 1],
                           "_GlowColor": [1.0, 0.9, 0.7, 1]}},
    "Blob": {"shader": "Blob", "blend": "alpha", "zWrite": False, "renderQueue": 2900,
             "properties": {"_Color": [0.16, 0.3, 0.12, 0.45]}},
    "Grass": soft([0.56, 0.8, 0.42, 1], 0.0, 0.6, (0.75, 0.85, 0.6)),
    "Path": soft([0.96, 0.86, 0.62, 1], 0.0, 0.6),
    "Leaf": soft([0.36, 0.68, 0.32, 1], 0.05, 0.6),
    "LeafLight": soft([0.5, 0.78, 0.36, 1], 0.05, 0.6),
    "LeafDark": soft([0.26, 0.55, 0.3, 1], 0.05, 0.6),
    "Bark": soft([0.62, 0.44, 0.3, 1], 0.05, 0.6),
    "Stone": soft([0.62, 0.6, 0.64, 1], 0.15, 0.6),
    "Ink": soft([0.16, 0.14, 0.18, 1], 0.6, 0.3),
    "Shine": {"shader": "Unlit", "properties": {"_Color": [1, 1, 1, 1]}},
    "FlowerPink": soft([1.0, 0.62, 0.78, 1], 0.1, 0.6),
    "FlowerYellow": soft([1.0, 0.88, 0.35, 1], 0.1, 0.6),
    "FlowerBlue": soft([0.55, 0.72, 1.0, 1], 0.1, 0.6),
    "Cloud": soft([1, 1, 1, 1], 0.0, 0.9, (0.85, 0.9, 1.0)),
    "PaperBall": soft([1.0, 0.97, 0.88, 1], 0.1, 0.7, (0.9, 0.88, 0.8)),
}

if WIRE:
    def fill(wrap, aspect):
        return {"shader": "Fill", "properties": {
            "_Color": WHITE, "_FillColor": WHITE, "_FinalColor": WHITE, "_Touch": [0.5, 0.5, 0, 0],
            "_Fill": 0, "_WrapU": wrap, "_UVAspect": aspect, "_Occlu": 1, "_Glossiness": 0.25}}
    MATERIALS["FillRound"] = fill(1, 2)
    MATERIALS["FillFlat"] = fill(0, 1)

# ---------------------------------------------------------------- scene nodes


def mesh(name):
    return "meshes/forest/%s.mesh.json" % name


def mat(name):
    return "materials/forest/%s.material.json" % name


def node(name, pos=(0, 0, 0), rot=(0, 0, 0), scale=(1, 1, 1), components=None, children=None,
         **extra):
    n = {"name": name, "transform": {"position": r3(pos), "rotation": r3(rot), "scale": r3(scale)}}
    n.update(extra)
    if components:
        n["components"] = components
    if children:
        n["children"] = children
    return n


def renderer(mesh_name, material):
    return [{"type": "MeshFilter", "fields": {"sharedMesh": mesh(mesh_name)}},
            {"type": "MeshRenderer", "fields": {"sharedMaterials": [mat(material)]}}]


def shape(name, mesh_name, material, pos=(0, 0, 0), rot=(0, 0, 0), scale=(1, 1, 1),
          outline="Outline", children=None, **extra):
    """A drawn piece; with an outline hull child unless outline is None."""
    kids = list(children or [])
    comps = renderer(mesh_name, material)
    if WIRE and material == "Paper":
        # The fill material, and a collider the part swaps for one of its mesh.
        comps = renderer(mesh_name, "FillFlat" if mesh_name in ("Box", "Roof") else "FillRound")
        comps.append({"type": "BoxCollider"})
    if outline:
        kids.insert(0, node(name + " Outline", tag="NonFill",
                            components=renderer(mesh_name, outline)))
    return node(name, pos, rot, scale, comps, kids or None, **extra)


def normal_to_euler(n):
    """Euler angles (x, y) turning local +y onto direction n."""
    x, y, z = n
    ln = math.sqrt(x * x + y * y + z * z)
    x, y, z = x / ln, y / ln, z / ln
    pitch = math.degrees(math.acos(max(-1.0, min(1.0, y))))
    yaw = math.degrees(math.atan2(x, z))
    return (pitch, yaw, 0)


def on_ellipsoid(centre, radii, polar, azimuth, sink=0.0):
    """A point on an ellipsoid (polar from +y, azimuth from +z towards +x), and its normal."""
    a, b, c = radii
    p, q = math.radians(polar), math.radians(azimuth)
    d = (math.sin(p) * math.sin(q), math.cos(p), math.sin(p) * math.cos(q))
    pos = [centre[0] + a * d[0], centre[1] + b * d[1], centre[2] + c * d[2]]
    nor = (d[0] / a, d[1] / b, d[2] / c)
    ln = math.sqrt(sum(v * v for v in nor))
    nor = tuple(v / ln for v in nor)
    pos = [pos[i] - nor[i] * sink for i in range(3)]
    return pos, nor


def part(name, pieces, **extra):
    """A paintable part: an empty holding its drawn pieces."""
    comps = [{"type": PART_TOUCH, "fields": {"time": 1.0, "timeMultiplier": 2.0}}] if WIRE else None
    return node(name, components=comps, children=pieces, **extra)


def blob(size, pos=(0, 0.02, 0)):
    return node("Shadow", pos, (90, 0, 0), (size, size * 0.8, 1), renderer("Quad", "Blob"))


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
    clouds = []
    for i, (x, y, z, s) in enumerate([(-30, 22, 80, 1.0), (10, 27, 90, 1.3), (40, 20, 70, 0.9),
                                      (-60, 30, 110, 1.4)]):
        clouds.append(node("Cloud %d" % (i + 1), (x, y, z), scale=(s, s, s), children=[
            node("Puff %d" % (k + 1), (dx, dy, 0), scale=(w, w * 0.7, w * 0.6),
                 components=renderer("SphereLow", "Cloud"))
            for k, (dx, dy, w) in enumerate([(0, 0, 9), (-6, -1.5, 6.5), (6.5, -1.2, 7)])]))
    return out + [forest, shrubs, stones, node("Wild Flowers", children=wild),
                  node("Clouds", children=clouds)]


def butterflies(name, pos, colour):
    """Slow bright specks drifting over the clearing."""
    return node(name, pos, components=[
        {"type": "ParticleSystem", "fields": {
            "main": {"duration": 5, "loop": True, "playOnAwake": True,
                     "startLifetime": [4, 7], "startSpeed": [0.2, 0.6],
                     "startSize": [0.22, 0.32], "startColor": colour,
                     "gravityModifier": -0.01, "simulationSpace": "World", "maxParticles": 16},
            "emission": {"enabled": True, "rateOverTime": 2},
            "shape": {"enabled": True, "shapeType": "Sphere", "radius": 5}}},
        {"type": "ParticleSystemRenderer",
         "fields": {"renderMode": "Billboard", "material": "materials/Sparkle.material.json"}}])


# ---------------------------------------------------------------- camera poses


def look_pose(eye, at):
    dx, dy, dz = at[0] - eye[0], at[1] - eye[1], at[2] - eye[2]
    yaw = math.degrees(math.atan2(dx, dz))
    pitch = math.degrees(math.atan2(-dy, math.hypot(dx, dz)))
    return r3(eye), r3((pitch, yaw, 0))


START_EYE, START_AT = (0.0, 7.5, -17.0), (0.0, 1.2, 0.5)
FINAL_EYE, FINAL_AT = (0.0, 9.0, -15.5), (0.0, 1.0, 0.8)


def object_view(pos, yaw, mid, dist):
    """The camera frames an object from the front (its -z), a little above."""
    a = math.radians(yaw)
    fx, fz = -math.sin(a), -math.cos(a)
    eye = (pos[0] + fx * dist, mid + dist * 0.38, pos[2] + fz * dist)
    return look_pose(eye, (pos[0], mid, pos[2]))


# Copies that come alive in the child's colours when their object is done.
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


def flight(order, seconds, waypoint=False):
    """A cinematic pose: eased in and out, or straight through when it is a waypoint."""
    if not WIRE:
        return None
    curve = [[0, 0, 0, 1.2], [1, 1, 1, 1]] if waypoint else [[0, 0, 0, 0], [1, 1, 0, 0]]
    return [{"type": "Corvale.Fablewick.CinematicCamera", "fields": {
        "idOrder": order, "isWaypoint": waypoint, "transition": seconds, "curve": curve}}]


def quat_y(deg):
    """A turn about y as [w, x, y, z]."""
    h = math.radians(deg) * 0.5
    return [round(math.cos(h), 5), 0, round(math.sin(h), 5), 0]


def touch_feedback():
    """Free-play and paint answers of an object: a wobble, a pop or a giggle, sparkles."""
    return {"type": "Corvale.Tools.TouchCovfefe", "fields": {
        "effects": [{"movement": "scale", "valueMax": [1.12, 0.9, 1.12], "time": 0.45,
                     "movementQt": 1}],
        "play": [{"play": {"item": "audio/Feedback.json", "trigger": "pop", "index": 0},
                  "useRandomPitch": True, "slider": {"limitMin": -3, "limitMax": 3, "min": 0.9,
                                                     "max": 1.15}},
                 {"play": {"item": "audio/Feedback.json", "trigger": "giggle", "index": 5}}],
        "particle": ["templates/particles/Sparkle.template.json"]}}


def ui(name, anchor, pivot, size, pos, components=None, children=None, **extra):
    n = {"name": name, "layer": 5, "components": [
        {"type": "RectTransform", "fields": {"anchorMin": anchor, "anchorMax": anchor,
                                             "pivot": pivot, "sizeDelta": size,
                                             "anchoredPosition": pos}}] + (components or [])}
    n.update(extra)
    if children:
        n["children"] = children
    return n


def image(sprite, colour=WHITE, raycast=True):
    return {"type": "Image", "fields": {"sprite": "sprites/forest/%s.png" % sprite,
                                        "color": colour, "raycastTarget": raycast}}


def colour_of(name):
    return dict(COLOURS)[name]


def palette():
    """Round paint blobs along the bottom; a white ring marks the selected one."""
    size, gap = 84, 14
    width = len(PALETTE) * size + (len(PALETTE) - 1) * gap
    buttons = []
    for i, name in enumerate(PALETTE):
        key = name.replace(" ", "_")
        comps = [image("PaintBlob", colour_of(name)),
                 {"type": "Button", "id": "button_%s" % key}]
        if WIRE:
            comps.append({"type": "Corvale.Fablewick.ColorButton", "fields": {
                "colorToUse": name, "defaultButton": i == 0,
                "image": {"ref": "image_%s" % key}, "button": {"ref": "button_%s" % key},
                "onClick": {"item": {"ref": "ring_%s" % key}, "trigger": "enable"},
                "onDeselect": {"item": {"ref": "ring_%s" % key}, "trigger": "disable"}}})
        comps[0]["id"] = "image_%s" % key
        buttons.append(ui("Colour %s" % name, [0, 0], [0, 0], [size, size],
                          [i * (size + gap), 0], comps, children=[
                              ui("Selected", [0.5, 0.5], [0.5, 0.5], [size + 22, size + 22],
                                 [0, 0], [image("SelectedRing", raycast=False)],
                                 id="ring_%s" % key, active=False)]))
    return ui("Palette", [0.5, 0], [0.5, 0], [width, size], [-60, 24], children=buttons)


def recipes():
    """Three recipes shown as blobs: first + second = result."""
    rows = []
    for r, (a, b, c) in enumerate(RECIPES[:3]):
        y = -r * 58
        row = [ui("First", [0, 1], [0, 1], [46, 46], [0, 0], [image("PaintBlob", colour_of(a), False)]),
               ui("Plus", [0, 1], [0, 1], [30, 46], [50, 0], [
                   {"type": "Text", "fields": {"text": "+", "fontSize": 34, "alignment": "MiddleCenter",
                                               "color": [0.25, 0.22, 0.28, 1], "raycastTarget": False}}]),
               ui("Second", [0, 1], [0, 1], [46, 46], [84, 0], [image("PaintBlob", colour_of(b), False)]),
               ui("Equals", [0, 1], [0, 1], [30, 46], [134, 0], [
                   {"type": "Text", "fields": {"text": "=", "fontSize": 34, "alignment": "MiddleCenter",
                                               "color": [0.25, 0.22, 0.28, 1], "raycastTarget": False}}]),
               ui("Result", [0, 1], [0, 1], [46, 46], [168, 0], [image("PaintBlob", colour_of(c), False)])]
        rows.append(ui("Recipe %d" % (r + 1), [0, 1], [0, 1], [214, 46], [12, -12 + y], children=row))
    return ui("Recipes", [1, 1], [1, 1], [240, 190], [-20, -20],
              [{"type": "Image", "fields": {"color": [1, 1, 1, 0.55], "raycastTarget": False}}],
              children=rows)


def painter():
    comps = []
    if WIRE:
        comps = [
            {"type": PAINTER, "fields": {
                "bColor": "white",
                "enumeration": [{"name": n, "color": c} for n, c in COLOURS],
                "result": [{"iprimary": a, "isecondary": b, "iresult": c} for a, b, c in RECIPES],
                "variations": [{"main": m, "variants": v} for m, v in VARIATIONS.items()],
                "OnShow": {"item": {"ref": "paint_ui"}, "trigger": "enable"},
                "OnHide": {"item": {"ref": "paint_ui"}, "trigger": "disable"},
                "onPaintSound": [0], "onPaintParticle": [0]}},
            {"type": "Corvale.Tools.TouchCovfefe", "fields": {
                "play": [{"play": {"item": "audio/Feedback.json", "trigger": "swish", "index": 3},
                          "useRandomPitch": True,
                          "slider": {"limitMin": -3, "limitMax": 3, "min": 0.9, "max": 1.1}}],
                "particle": ["templates/forest/PaintSplash.template.json"]}}]
    return node("Painter", components=comps or None)


def canvas():
    done = [image("DoneTick"), {"type": "Button", "id": "done_button"}]
    if WIRE:
        done.append({"type": "Corvale.Fablewick.PaintEnd"})
        done.append({"type": "Corvale.Fablewick.DoneButton", "fields": {
            "sound": {"play": {"item": "audio/Feedback.json", "trigger": "chime", "index": 4}}}})
    return [
        {"name": "EventSystem", "components": [{"type": "EventSystem"}]},
        {"name": "Paint UI", "layer": 5, "id": "paint_ui", "active": not WIRE, "components": [
            {"type": "RectTransform"},
            {"type": "Canvas", "fields": {"sortingOrder": 10}},
            {"type": "CanvasScaler", "fields": {"uiScaleMode": "ScaleWithScreenSize",
                                                "referenceResolution": [1280, 720],
                                                "matchWidthOrHeight": 1}}],
         "children": [palette(), recipes(),
                      ui("Done", [1, 0], [1, 0], [128, 128], [-28, 20], done, id="done")]},
    ]


def home_button():
    """A house at the top left that goes back to the menu (the back key too)."""
    return {"name": "Home UI", "layer": 5, "components": [
        {"type": "RectTransform"},
        {"type": "Canvas", "fields": {"sortingOrder": 20}},
        {"type": "CanvasScaler", "fields": {"uiScaleMode": "ScaleWithScreenSize",
                                            "referenceResolution": [1280, 720],
                                            "matchWidthOrHeight": 1}}],
        "children": [ui("Home", [0, 1], [0, 1], [96, 96], [20, -20], [
            {"type": "Image", "fields": {"sprite": "sprites/ui/House.png", "color": WHITE}},
            {"type": "Button", "fields": {"onClick": [
                {"target": {"ref": "home", "component": "Corvale.Fablewick.ButtonHome"},
                 "method": "LaunchScene"}]}},
            {"type": "Corvale.Fablewick.ButtonHome", "id": "home", "fields": {"scene": "Menu"}}])]}


def level_progress():
    """Saves the child's colours as they go and puts them back on the next visit."""
    return node("Level Progress", components=[
        {"type": "Corvale.Fablewick.LevelProgress", "fields": {"level": "Forest"}}] if WIRE else None)


# ---------------------------------------------------------------- free play
# After the last object the clearing comes alive: a row of reaction buttons
# (hand: touch, ball: throw, camera: photo, picture frame: album), a paper ball
# to throw, a photo panel and an album panel. Every colourable object and some
# dressing wobble, sound and sparkle on touch and hop or spin when the ball
# hits them. free_play(scene) adds all of it; the top-left corner stays free.

REACTIONS = "Corvale.Fablewick.Reactions"
BALL = "templates/forest/PaperBall.template.json"


def sound(trigger, index, pitch=None):
    """A play request of the level's feedback bank, with a random pitch when given."""
    p = {"play": {"item": "audio/Feedback.json", "trigger": trigger, "index": index}}
    if pitch:
        p.update({"useRandomPitch": True,
                  "slider": {"limitMin": -3, "limitMax": 3, "min": pitch[0], "max": pitch[1]}})
    return p


def full(name, components=None, children=None, **extra):
    """A UI rectangle over the whole screen."""
    n = ui(name, [0, 0], [0.5, 0.5], [0, 0], [0, 0], components, children, **extra)
    n["components"][0]["fields"]["anchorMax"] = [1, 1]
    return n


def clip(name, length, curves):
    return {"name": name, "length": length, "loop": False, "curves": curves}


def reaction_controller(state, clip_json, extra=()):
    """One trigger-played state ("Hit", and any extra triggers) over an idle one."""
    params = [{"name": n, "type": "Trigger"} for n in ("Hit",) + tuple(extra)]
    go = [{"to": state, "duration": 0, "canTransitionToSelf": True,
           "conditions": [{"parameter": n, "mode": "If"}]} for n in ("Hit",) + tuple(extra)
          if n != "Start"]
    return {"parameters": params, "clips": {state: clip_json},
            "layers": [{"name": "Base Layer", "defaultState": "Idle", "anyState": go, "states": [
                {"name": "Idle"},
                {"name": state, "clip": state,
                 "transitions": [{"to": "Idle", "exitTime": 1, "duration": 0}]}]}]}


def reaction_animations():
    """A hop (objects standing on the ground) and a full turn about y."""
    hop = clip("Hop", 0.6, [{"path": "", "type": "Transform", "property": "localPosition.y",
                             "interpolation": "smooth",
                             "keys": [{"time": 0, "value": 0}, {"time": 0.2, "value": 0.7},
                                      {"time": 0.4, "value": 0}, {"time": 0.5, "value": 0.12},
                                      {"time": 0.6, "value": 0}]}])
    spin = clip("Spin", 0.7, [{"path": "", "type": "Transform", "property": "localEulerAngles",
                               "interpolation": "smooth",
                               "keys": [{"time": 0, "value": [0, 0, 0]},
                                        {"time": 0.7, "value": [0, 360, 0]}]}])
    write("animations/forest/Hop.controller.json",
          reaction_controller("Hop", hop, ("Done", "Start")))
    write("animations/forest/Spin.controller.json", reaction_controller("Spin", spin))


def animator(controller):
    return {"type": "Animator",
            "fields": {"runtimeAnimatorController": "animations/forest/%s.controller.json" % controller}}


def ball_template():
    """A light paper ball: a body that rolls, a thump and a giggle where it lands, sparkles."""
    write(BALL, node("Paper Ball", scale=(0.45, 0.45, 0.45), components=renderer("Sphere", "PaperBall") + [
        {"type": "SphereCollider", "fields": {"radius": 0.5}},
        {"type": "Rigidbody", "fields": {"mass": 0.25, "drag": 0.05, "angularDrag": 0.5}},
        {"type": "Corvale.Tools.TouchCovfefe", "fields": {
            "play": [sound("thump", 6, (0.9, 1.2)), sound("giggle", 5, (0.95, 1.15))],
            "particle": ["templates/particles/Sparkle.template.json"]}},
        {"type": "Corvale.Fablewick.PushPaper", "fields": {
            "force": 7.0, "torque": 0.4, "onlyOnce": False,
            "audioEffect": [0, 1], "particleEffect": [0]}}], children=[
        node("Outline", scale=(1.06, 1.06, 1.06), tag="NonFill",
             components=renderer("Sphere", "OutlineThin"))]))


def free_play_row():
    """Four big wordless buttons along the bottom; a ring marks the mode in use."""
    size, gap = 96, 28
    modes = [("Touch", "ReactionHand"), ("Throw", "ReactionBall"), ("Camera", "ReactionCamera"),
             ("Viewer", "ReactionAlbum")]
    width = len(modes) * size + (len(modes) - 1) * gap
    buttons = []
    for i, (action, sprite) in enumerate(modes):
        key = action.lower()
        click = {"type": "Button", "id": "reaction_%s" % key}
        if action == "Viewer":
            # Opening the album shows the picture in view again.
            click["fields"] = {"onClick": [{"target": {"ref": "free_ui",
                                                       "component": "Corvale.Fablewick.Galerie"},
                                            "method": "UpateRenderer"}]}
        buttons.append(ui("Reaction %s" % action, [0, 0], [0, 0], [size, size],
                          [i * (size + gap), 0], [image(sprite), click, {
                              "type": "Corvale.Fablewick.ReactionButton",
                              "id": "reaction_button_%s" % key, "fields": {
                                  "action": action, "defaultButton": action == "Touch",
                                  "button": {"ref": "reaction_%s" % key},
                                  "onClick": {"item": {"ref": "reaction_ring_%s" % key},
                                              "trigger": "enable"},
                                  "onDeselect": {"item": {"ref": "reaction_ring_%s" % key},
                                                 "trigger": "disable"}}}],
                          children=[ui("Selected", [0.5, 0.5], [0.5, 0.5], [size + 26, size + 26],
                                       [0, 0], [image("SelectedRing", raycast=False)],
                                       id="reaction_ring_%s" % key, active=False)]))
    return ui("Reaction Row", [0.5, 0], [0.5, 0], [width, size], [0, 22], children=buttons)


def photo_panel():
    """Camera mode: a big shutter on the right and a white flash when it fires."""
    shutter = [image("Shutter"), {"type": "Button", "fields": {"onClick": [
        {"target": {"ref": "free_ui", "component": "Corvale.Fablewick.ScreenShoot_overview"},
         "method": "CharacterPicture"},
        {"target": {"ref": "photo_panel", "component": "Animator"}, "method": "SetTrigger",
         "argument": "Flash"}]}}]
    flash_clip = clip("Flash", 0.5, [{"path": "Flash", "type": "GameObject", "property": "active",
                                      "interpolation": "constant",
                                      "keys": [{"time": 0, "value": 1}, {"time": 0.12, "value": 0},
                                               {"time": 0.5, "value": 0}]}])
    write("animations/forest/Flash.controller.json", {
        "parameters": [{"name": "Flash", "type": "Trigger"}], "clips": {"Flash": flash_clip},
        "layers": [{"name": "Base Layer", "defaultState": "Idle", "anyState": [
            {"to": "Flash", "duration": 0, "conditions": [{"parameter": "Flash", "mode": "If"}]}],
            "states": [{"name": "Idle"}, {"name": "Flash", "clip": "Flash", "transitions": [
                {"to": "Idle", "exitTime": 1, "duration": 0}]}]}]})
    return full("Photo Panel", [animator("Flash")], children=[
        full("Flash", [{"type": "Image", "fields": {"color": [1, 1, 1, 0.85],
                                                    "raycastTarget": False}}], active=False),
        ui("Shutter", [1, 0.5], [1, 0.5], [140, 140], [-36, 40], shutter)],
        id="photo_panel", active=False)


def album_panel():
    """Viewer mode: the photo in a white frame, previous and next beside it, a bin above."""
    return full("Album Panel", [
        {"type": "Image", "fields": {"color": [0.15, 0.13, 0.2, 0.55], "raycastTarget": True}},
        # The back key closes the album (back to touching) before it leaves the level.
        {"type": "Corvale.Tools.BackButtonEvent", "fields": {"onResolve": [
            {"target": {"ref": "reaction_button_touch",
                        "component": "Corvale.Fablewick.ReactionButton"},
             "method": "OnClick"}]}}],
        children=[
            ui("Frame", [0.5, 0.5], [0.5, 0.5], [744, 429], [0, 50],
               [{"type": "Image", "fields": {"color": [1, 1, 1, 1], "raycastTarget": False}}]),
            ui("Photo", [0.5, 0.5], [0.5, 0.5], [720, 405], [0, 50],
               [{"type": "RawImage", "id": "album_photo", "fields": {"raycastTarget": False}}]),
            ui("Previous", [0.5, 0.5], [0.5, 0.5], [96, 96], [-450, 50], [
                image("AlbumPrev"), {"type": "Button", "id": "album_prev", "fields": {"onClick": [
                    {"target": {"ref": "free_ui", "component": "Corvale.Fablewick.Galerie"},
                     "method": "Prev"}]}}]),
            ui("Next", [0.5, 0.5], [0.5, 0.5], [96, 96], [450, 50], [
                image("AlbumNext"), {"type": "Button", "id": "album_next", "fields": {"onClick": [
                    {"target": {"ref": "free_ui", "component": "Corvale.Fablewick.Galerie"},
                     "method": "Next"}]}}]),
            ui("Bin", [0.5, 0.5], [0.5, 0.5], [88, 88], [420, 262], [
                image("AlbumBin"), {"type": "Button", "fields": {"onClick": [
                    {"target": {"ref": "free_ui", "component": "Corvale.Fablewick.Galerie"},
                     "method": "RemoveImage"}]}}])],
        id="album_panel", active=False)


def free_play_ui():
    """The free-play canvas; the album and the camera live on it so they outlast mode changes.
    The panels come first so the row draws over them and stays reachable."""
    return {"name": "Free Play UI", "layer": 5, "id": "free_ui", "active": False, "components": [
        {"type": "RectTransform"},
        {"type": "Canvas", "fields": {"sortingOrder": 10}},
        {"type": "CanvasScaler", "fields": {"uiScaleMode": "ScaleWithScreenSize",
                                            "referenceResolution": [1280, 720],
                                            "matchWidthOrHeight": 1}},
        # Before the reaction buttons: an empty album's None comes before the default mode.
        {"type": "Corvale.Fablewick.Galerie", "fields": {
            "galerie_access": {"ref": "reaction_viewer"}, "BT_next": {"ref": "album_next"},
            "BT_prev": {"ref": "album_prev"}, "rawImage": {"ref": "album_photo"},
            "GO_galerie": {"ref": "album_panel"}}},
        {"type": "Corvale.Fablewick.ScreenShoot_overview",
         "fields": {"useMainCamera": True, "galerie": {"ref": "free_ui",
                                                       "component": "Corvale.Fablewick.Galerie"}}}],
        "children": [photo_panel(), album_panel(), free_play_row()]}


def reactions_service():
    return node("Reactions", components=[{"type": REACTIONS, "fields": {
        "onShow": {"item": {"ref": "free_ui"}, "trigger": "enable"},
        "onHide": {"item": {"ref": "free_ui"}, "trigger": "disable"},
        "viewer": {"ref": "album_panel"}, "camera": {"ref": "photo_panel"},
        "ball": BALL, "ballOffset": [0, -1, 0],
        "scaleBall": {"limitMin": 0.5, "limitMax": 2.0, "min": 1.0, "max": 1.6}}}])


def wobble(sounds):
    """A reactive dressing object's feedback: a squash, its sounds, sparkles."""
    return {"type": "Corvale.Tools.TouchCovfefe", "fields": {
        "effects": [{"movement": "scale", "valueMax": [1.15, 0.88, 1.15], "time": 0.45,
                     "movementQt": 1}],
        "play": sounds, "particle": ["templates/particles/Sparkle.template.json"]}}


def reactive_dressing(clearing):
    """Bushes hop and wild flowers spin when touched or hit."""
    groups = {c["name"]: c for c in clearing["children"]}
    for i, bush in enumerate(groups["Bushes"]["children"]):
        bush["id"] = "bush_%d" % (i + 1)
        for ball in bush["children"]:
            ball["components"].append({"type": "SphereCollider", "fields": {"radius": 0.5}})
        bush["components"] = [animator("Hop"), wobble([sound("boing", 2, (0.9, 1.2))]), {
            "type": "Corvale.Fablewick.ReactionTouch", "fields": {
                "onTouchSounds": [0], "onTouchEffect": [0], "onTouchParticle": [0],
                "onHit": {"item": {"ref": bush["id"]}, "trigger": "Hit"}}}]
    for i, flower in enumerate(groups["Wild Flowers"]["children"]):
        flower["id"] = "wild_flower_%d" % (i + 1)
        flower["components"] = [
            {"type": "BoxCollider", "fields": {"center": [0, 0.3, 0], "size": [0.6, 0.7, 0.6]}},
            animator("Spin"), wobble([sound("giggle", 5, (1.0, 1.3))]), {
                "type": "Corvale.Fablewick.ReactionTouch", "fields": {
                    "onTouchSounds": [0], "onTouchEffect": [0], "onTouchParticle": [0],
                    "onHit": {"item": {"ref": flower["id"]}, "trigger": "Hit"}}}]
    # The ball lands and rolls on the grass.
    clearing["children"].append(node("Ground Collider", (0, -0.5, 0), components=[
        {"type": "BoxCollider", "fields": {"size": [80, 1, 80]}}]))


def reactive_colourables():
    """Every colourable object hops when hit (and when finished; copies when they come alive)."""
    for name, *_ in OBJECTS:
        path = os.path.join(ROOT, "templates/forest/%s.template.json" % name.replace(" ", ""))
        with open(path) as f:
            tree = json.load(f)
        tree["id"] = "root"
        tree["components"].append(animator("Hop"))
        for c in tree["components"]:
            if c["type"] == OBJECT_COLOR:
                c["fields"].update({
                    "onHit": {"item": {"ref": "root"}, "trigger": "Hit"},
                    "startTrigger": {"trigger": "Start"}, "endTrigger": {"trigger": "Done"},
                    "spawnTrigger": {"trigger": "Hit", "delay": 0.2, "maxDelay": 0.9}})
        write("templates/forest/%s.template.json" % name.replace(" ", ""), tree)


def free_play(scene):
    """Adds free play to the Forest: called once, after the objects' templates are written."""
    if not WIRE or not os.path.exists(os.path.join(ROOT, "..", "src", "game", "Reactions.h")):
        return
    reaction_animations()
    ball_template()
    reactive_colourables()
    objects = scene["objects"]
    reactive_dressing(next(o for o in objects if o["name"] == "Clearing"))
    objects.append(reactions_service())
    objects.append(free_play_ui())


def main():
    for name, m in MESHES.items():
        write("meshes/forest/%s.mesh.json" % name, m)
    for name, m in MATERIALS.items():
        write("materials/forest/%s.material.json" % name, m)

    objects = []
    spawns = []
    waypoints = []
    for i, (name, build, pos, yaw, mid, dist) in enumerate(OBJECTS):
        tree = build()
        tree["transform"] = {"position": r3(pos), "rotation": [0, yaw, 0], "scale": [1, 1, 1]}
        tree["children"].append(node("Target", (0, mid, 0), id="target", components=[
            {"type": "Corvale.Fablewick.Delimitor",
             "fields": {"up": 50, "down": 10, "left": 70, "right": 70,
                        "globalRotation": [15, yaw, 0]}}] if WIRE else None))
        if WIRE:
            tree["components"] = [
                {"type": OBJECT_COLOR, "fields": {
                    "idActivation": i, "target": {"ref": "target"},
                    "onTouchSounds": [0, 1], "onTouchEffect": [0], "onTouchParticle": [0],
                    "offsetParticle": [0, mid, 0]}},
                touch_feedback()]
        file = name.replace(" ", "")
        write("templates/forest/%s.template.json" % file, tree)
        objects.append({"template": "templates/forest/%s.template.json" % file, "name": name,
                        "id": "object_%s" % file.lower(), "transform": tree["transform"]})
        for k, (spos, syaw, sscale) in enumerate(SPAWNS.get(name, [])):
            copy = {"template": "templates/forest/%s.template.json" % file,
                    "name": "%s Copy %d" % (name, k + 1),
                    "transform": {"position": r3(spos), "rotation": [0, syaw, 0],
                                  "scale": [sscale] * 3}}
            if WIRE:
                copy["components"] = [{"type": OBJECT_COLOR, "fields": {
                    "idActivation": -1, "isSpawn": True,
                    "spawner": {"ref": "object_%s" % file.lower()}}}]
            spawns.append(copy)
        eye, rot = object_view(pos, yaw, mid, dist)
        for wname, weye, wat in PASSES.get(name, []):
            wpos, wrot = look_pose(weye, wat)
            waypoints.append(node(wname, wpos, wrot, components=flight((len(waypoints) + 1) * 10, 1.6,
                                                                     waypoint=True)))
        waypoints.append(node("View %s" % name, eye, rot, id="view_%s" % file.lower(),
                              components=flight((len(waypoints) + 1) * 10, 2.4)))

    start_pos, start_rot = look_pose(START_EYE, START_AT)
    final_pos, final_rot = look_pose(FINAL_EYE, FINAL_AT)
    waypoints.insert(0, node("View Start", start_pos, start_rot, id="view_start",
                             components=flight(0, 0)))
    waypoints.append(node("View Final", final_pos, final_rot, id="view_final",
                          components=flight(1000, 3.0)))

    scene = {"objects": [
        node("Main Camera", start_pos, start_rot, tag="MainCamera", components=[
            {"type": "Camera", "fields": {"backgroundColor": [0.62, 0.8, 0.97, 1],
                                          "fieldOfView": 50, "farClipPlane": 800}}] + (
            # Turns by the finger's travel alone, the same at every object: a
            # 300 px drag turns about 30 degrees.
            [{"type": "Corvale.Fablewick.CameraManned",
              "fields": {"type": "Pointer", "sensibility": 5, "speedDistance": False}}]
            if WIRE else [])),
        node("Sun", rot=(42, -30, 0), components=[
            {"type": "Light", "fields": {"color": [1.0, 0.93, 0.8, 1], "intensity": 1.0}}]),
        painter(),
        node("Clearing", children=dressing()),
        node("Colourables", children=objects),
        node("Spawned Copies", children=spawns),
        node("Camera Waypoints", children=waypoints),
        node("Free Play Target", (0, 1.0, 0.8), id="target_end"),
        node("Coordinator", components=[
            {"type": "Corvale.Fablewick.Coordinator",
             "fields": {"targetEnd": {"ref": "target_end"}}}]),
        node("Touch", components=[
            {"type": "Corvale.Tools.TouchEventManager",
             # Per frame: a finger's 5 px wobble stays a tap, a slow 10 px a
             # frame drag turns the view.
             "fields": {"range": "D3", "bubbleTouch": True, "UIBlockRaycast": True,
                        "deadZone": 8}}]),
        node("Sound", components=[{"type": "Corvale.Tools.GlobalSoundEmmiter"}]),
        ] + canvas() + [
        node("Ambience", components=[
            {"type": "AudioSource", "fields": {
                "clip": "sounds/forest_ambience.wav", "loop": True, "playOnAwake": True,
                "volume": 0.35, "spatialBlend": 0}}]),
        butterflies("Butterflies Yellow", (-2, 1.6, 0), [1.0, 0.9, 0.35, 1]),
        butterflies("Butterflies Pink", (2.5, 1.8, 2), [1.0, 0.6, 0.85, 1]),
    ]}
    scene["objects"].append(level_progress())
    scene["objects"].append(home_button())
    free_play(scene)
    write("scenes/Forest.scene.json", scene)
    if WIRE:
        write("templates/forest/PaintSplash.template.json", {
            "name": "Paint Splash", "components": [
                {"type": "ParticleSystem", "fields": {
                    "main": {"duration": 0.4, "loop": False, "playOnAwake": True,
                             "startLifetime": [0.35, 0.7], "startSpeed": [1.2, 2.6],
                             "startSize": [0.08, 0.16], "startColor": WHITE,
                             "gravityModifier": 0.8, "simulationSpace": "World",
                             "maxParticles": 30},
                    "emission": {"enabled": True, "rateOverTime": 0,
                                 "bursts": [{"time": 0, "count": 18}]},
                    "shape": {"enabled": True, "shapeType": "Sphere", "radius": 0.15}}},
                {"type": "ParticleSystemRenderer",
                 "fields": {"renderMode": "Billboard",
                            "material": "materials/Sparkle.material.json"}},
                {"type": "Corvale.Fablewick.ParticleColor", "fields": {"typeColor": "MixColor"}}]})


if __name__ == "__main__":
    main()

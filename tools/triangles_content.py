#!/usr/bin/env python3
"""Writes the renderer's triangle-count scene (content/scenes/tests/Triangles.scene.json)
and its two procedural meshes (content/meshes/tests/): 200 lit meshes of 500
triangles each (100,000 in all), balls and tori in a 20 x 10 wall, every one
in view of the one camera. Used to measure a window's frame time with many
triangles: `fablewick --scene tests/Triangles --frames 600 --fps 0 --stats`."""
import math
import os
import sys

sys.dont_write_bytecode = True
sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from levelkit import write  # noqa: E402

COLUMNS, ROWS = 20, 10
SPACING = 1.0

def ball_profile(radius=0.42, points=11, end=85):
    # A sphere's outline that stops short of the poles: the engine's sphere drops
    # the degenerate triangles at its poles, so its count is not a round number.
    out = []
    for k in range(points):
        a = math.radians(-end + 2 * end * k / (points - 1))
        out.append([round(radius * math.cos(a), 4), round(radius * math.sin(a), 4)])
    return out


# 2 x segments x (profile points - 1) or x sides triangles: 500 each.
MESHES = {
    "TrianglesBall": {"primitive": "Lathe", "profile": ball_profile(), "segments": 25},
    "TrianglesTorus": {"primitive": "Torus", "majorRadius": 0.3, "minorRadius": 0.13,
                       "segments": 25, "sides": 10},
}
MATERIALS = ["DemoRed", "DemoBlue", "DemoYellow", "DemoPurple", "DemoTeal", "DemoOrange",
             "DemoPink"]


def shape(i, column, row):
    mesh = "TrianglesBall" if (column + row) % 2 == 0 else "TrianglesTorus"
    x = (column - (COLUMNS - 1) / 2) * SPACING
    y = (row - (ROWS - 1) / 2) * SPACING
    # Tori turned towards the camera at varied angles, so the light shows their rings.
    rot = [0, 0, 0] if mesh == "TrianglesBall" else [60 + 7 * (i % 5), 11 * (i % 7), 0]
    return {
        "name": "Shape %03d" % i,
        "transform": {"position": [round(x, 3), round(y, 3), 0], "rotation": rot},
        "components": [
            {"type": "MeshFilter", "fields": {"sharedMesh": "meshes/tests/%s.mesh.json" % mesh}},
            {"type": "MeshRenderer", "fields": {
                "sharedMaterials": ["materials/%s.material.json" % MATERIALS[i % len(MATERIALS)]]}},
        ],
    }


def scene():
    objects = [
        {
            "name": "Main Camera",
            "tag": "MainCamera",
            # Far enough that the whole wall fits a 16:9 view with a margin.
            "transform": {"position": [0, 0, -13.5]},
            "components": [{"type": "Camera", "fields": {
                "backgroundColor": [0.62, 0.82, 0.98, 1], "fieldOfView": 50}}],
        },
        {
            "name": "Sun",
            "transform": {"rotation": [38, -30, 0]},
            "components": [{"type": "Light", "fields": {
                "color": [1.0, 0.96, 0.88, 1], "intensity": 0.85}}],
        },
    ]
    i = 0
    for row in range(ROWS):
        for column in range(COLUMNS):
            objects.append(shape(i, column, row))
            i += 1
    return {"objects": objects}


def main():
    for name, mesh in MESHES.items():
        write("meshes/tests/%s.mesh.json" % name, mesh)
    write("scenes/tests/Triangles.scene.json", scene())


if __name__ == "__main__":
    main()

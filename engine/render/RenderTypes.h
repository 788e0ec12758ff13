#pragma once
// Registers the renderer's component types (content names "Camera", "Light",
// "MeshFilter", "MeshRenderer", "SkinnedMeshRenderer", "SpriteRenderer"; the
// base "Renderer" holds sharedMaterials and sortingOrder), its enumerations
// and the record "Rect" with the type registry, and its asset loaders with
// the asset database:
//   Material   ".material.json" (see Material.h)
//   Mesh       ".gltf", ".glb", and ".mesh.json": a procedural mesh, e.g.
//              {"primitive": "Sphere", "radius": 0.5, "segments": 32, "rings": 16}
//              {"primitive": "Box", "size": [1, 2, 1]}
//              {"primitive": "Lathe", "profile": [[0, 0], [0.5, 0.2], [0, 1]], "segments": 24}
//              {"primitive": "Extrusion", "outline": [[0, 0], [1, 0], [0, 1]], "depth": 0.2}
//              (also Cylinder/Cone/Capsule with radius, height; Torus with
//              majorRadius, minorRadius; Quad and Plane with size [x, y])
//   Texture2D  ".png";  Sprite  ".png" (the whole picture, pivot at the centre)
//              and ".sprite.json": a picture with nine-slice borders, e.g.
//              {"texture": "sprites/ui/Card.png", "border": [48, 48, 48, 48],
//               "pixelsPerUnit": 200} (border: left, bottom, right, top in
//              texture pixels; a 2x picture at 200 draws as crisply as 1x at 100)
// Safe to call more than once; the game's main and every test World call it.
namespace engine {

void RegisterRenderTypes();

}  // namespace engine

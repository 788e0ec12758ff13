#pragma once
// MeshData: the geometry a mesh collider is built from — vertex positions,
// optional texture coordinates (one per vertex) and triangle indices (three per
// triangle, all sub-meshes concatenated, so a hit's triangleIndex counts across
// them). Front faces are those whose normal cross(v1 - v0, v2 - v0) points
// towards the viewer (clockwise seen from the front in our left-handed world).
//
// Shared through std::shared_ptr; a collider reads it when it is assigned or
// when version changes, so bump version after editing it in place.
#include <cstdint>
#include <vector>

#include "engine/math/Math.h"

namespace engine {

struct MeshData {
  std::vector<Vector3> vertices;
  std::vector<Vector2> uv;
  std::vector<std::uint32_t> triangles;
  std::uint64_t version = 0;
};

}  // namespace engine

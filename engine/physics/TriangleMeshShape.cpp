/*
 * Copies a mesh, drops unusable triangles and builds a Bullet tree over the rest, all in the
 * constructor. Bullet gets pointers into indices_ and packed_, not copies, so both must be
 * complete before the tree is built and stay unchanged while it lives. If no valid triangle
 * remains or a position is not finite, no tree is made and empty() stays true.
 */
#include "engine/physics/TriangleMeshShape.h"

#include <btBulletCollisionCommon.h>

#include <cmath>

#include "engine/core/Debug.h"

namespace engine {

TriangleMeshShape::TriangleMeshShape(const std::vector<Vector3>& vertices,
                                     const std::vector<Vector2>& uv,
                                     const std::vector<std::uint32_t>& triangles,
                                     const std::string& owner)
    : vertices_(vertices) {
  if (!uv.empty()) {
    if (uv.size() == vertices.size()) {
      uv_ = uv;
    } else {
      Debug::LogError("MeshCollider '" + owner + "': the mesh has " + std::to_string(uv.size()) +
                      " texture coordinates for " + std::to_string(vertices.size()) +
                      " vertices; hits report no texture coordinate");
    }
  }
  if (triangles.size() % 3 != 0)
    Debug::LogError("MeshCollider '" + owner + "': the triangle list has " +
                    std::to_string(triangles.size()) +
                    " indices, not a multiple of 3; the rest is ignored");
  const std::size_t n = vertices.size();
  int bad = 0;
  // Testing t + 2 skips an incomplete last triangle: with 7 indices, t takes 0 and 3 and stops at
  // 6.
  for (std::size_t t = 0; t + 2 < triangles.size(); t += 3) {
    std::uint32_t a = triangles[t], b = triangles[t + 1], c = triangles[t + 2];
    if (a >= n || b >= n || c >= n) {
      ++bad;
      continue;
    }
    indices_.insert(indices_.end(), {int(a), int(b), int(c)});
    // Keeps the mesh's own numbering for hits: if triangle 1 of 0, 1, 2 is bad, original_ holds 0
    // and 2.
    original_.push_back(static_cast<int>(t / 3));
  }
  if (bad)
    Debug::LogError("MeshCollider '" + owner + "': " + std::to_string(bad) +
                    " triangles use vertex indices beyond the " + std::to_string(n) +
                    " vertices and are left out");
  packed_.reserve(n * 3);
  bool finite = true;
  // Every vertex is checked, so a non-finite one stops the build even if no triangle uses it.
  for (const Vector3& v : vertices_) {
    packed_.insert(packed_.end(), {v.x, v.y, v.z});
    finite = finite && std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z);
  }
  if (!finite) {
    Debug::LogError("MeshCollider '" + owner + "': the mesh has non-finite vertex positions");
    return;
  }
  // Without this return, indices_[0] below would read from an empty list.
  if (original_.empty()) return;

  min_ = max_ = vertices_[indices_[0]];
  // Only vertices in use count, so stray ones do not enlarge the bounds.
  for (int i : indices_) {
    min_ = glm::min(min_, vertices_[i]);
    max_ = glm::max(max_, vertices_[i]);
  }

  btIndexedMesh part;
  part.m_numTriangles = static_cast<int>(original_.size());
  part.m_triangleIndexBase = reinterpret_cast<const unsigned char*>(indices_.data());
  part.m_triangleIndexStride = 3 * sizeof(int);
  part.m_numVertices = static_cast<int>(n);
  part.m_vertexBase = reinterpret_cast<const unsigned char*>(packed_.data());
  part.m_vertexStride = 3 * sizeof(float);
  part.m_indexType = PHY_INTEGER;
  part.m_vertexType = PHY_FLOAT;
  array_ = std::make_unique<btTriangleIndexVertexArray>();
  array_->addIndexedMesh(part, PHY_INTEGER);
  // The shape refers to array_ without owning it. bvh_ is declared after array_ and so is
  // destroyed first. The flag turns on quantized, smaller tree nodes.
  bvh_ = std::make_unique<btBvhTriangleMeshShape>(array_.get(), true);
  // A thin skin: resting bodies sit close to the drawn surface.
  bvh_->setMargin(0.01f);
}

// Defined here because the header only declares the Bullet types that the unique pointers delete.
TriangleMeshShape::~TriangleMeshShape() = default;

}  // namespace engine

#pragma once
// TriangleMeshShape: a mesh collider's geometry in Bullet form — a copy of the
// positions, texture coordinates and indices, and a bounding-volume tree over
// the triangles. Built once per mesh version and shared by every mesh collider
// that uses the same mesh. Engine use only (PhysicsWorld, MeshCollider).
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "engine/math/Math.h"

class btBvhTriangleMeshShape;
class btTriangleIndexVertexArray;

namespace engine {

class TriangleMeshShape {
 public:
  /// Builds from data. Triangles with an index outside the vertices are left
  /// out with one error line naming owner; empty meshes build nothing (empty()).
  TriangleMeshShape(const std::vector<Vector3>& vertices, const std::vector<Vector2>& uv,
                    const std::vector<std::uint32_t>& triangles, const std::string& owner);
  ~TriangleMeshShape();
  TriangleMeshShape(const TriangleMeshShape&) = delete;
  TriangleMeshShape& operator=(const TriangleMeshShape&) = delete;

  bool empty() const { return !bvh_; }
  btBvhTriangleMeshShape* bvh() const { return bvh_.get(); }
  const Vector3& boundsMin() const { return min_; }
  const Vector3& boundsMax() const { return max_; }
  const std::vector<Vector3>& vertices() const { return vertices_; }
  bool hasUv() const { return !uv_.empty(); }
  const std::vector<Vector2>& uv() const { return uv_; }
  /// Three vertex indices of triangle t (in the original numbering).
  const int* Triangle(int t) const { return &indices_[3 * t]; }
  /// Original triangle number of the kept triangle t (bad triangles are dropped).
  int OriginalIndex(int t) const { return original_[t]; }
  int triangleCount() const { return static_cast<int>(original_.size()); }

 private:
  std::vector<Vector3> vertices_;
  std::vector<Vector2> uv_;
  std::vector<int> indices_;
  std::vector<int> original_;
  std::vector<float> packed_;  // xyz per vertex for Bullet
  Vector3 min_{0}, max_{0};
  std::unique_ptr<btTriangleIndexVertexArray> array_;
  std::unique_ptr<btBvhTriangleMeshShape> bvh_;
};

}  // namespace engine

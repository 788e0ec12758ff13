#pragma once
// MeshCollider: a collider with the exact shape of a mesh (the renderer's Mesh:
// positions, texture coordinates, all sub-meshes' triangles), so that ray hits
// report the triangle and the texture coordinate interpolated at the hit.
// Created without a mesh, it takes its object's MeshFilter mesh (or the
// SkinnedMeshRenderer's). Colliders of one mesh share one triangle tree, made
// again when the mesh changes (its version). On a moving (non-kinematic) body
// the mesh's convex hull is used for collisions; ray casts always test the
// triangles. Without a mesh the collider is inert.
#include <memory>

#include "engine/physics/Collider.h"
#include "engine/render/Mesh.h"

namespace engine {

class TriangleMeshShape;

class MeshCollider : public Collider {
 public:
  MeshCollider() = default;
  MeshCollider(const MeshCollider& other);
  ~MeshCollider() override;

  const std::shared_ptr<Mesh>& sharedMesh() const { return sharedMesh_; }
  /// Assigns the mesh (null clears it); its triangle tree is built on first use.
  void sharedMesh(std::shared_ptr<Mesh> mesh);
  bool convex() const { return convex_; }
  void convex(bool on);

  void OnCreate() override;
  bool IntersectRay(const Ray& ray, float maxDistance, bool hitBackfaces,
                    RaycastHit& hit) const override;
  std::unique_ptr<btCollisionShape> MakeShape(const Vector3& scale, bool dynamic,
                                              Vector3& offset) const override;
  std::uint64_t ShapeVersion() const override { return sharedMesh_ ? sharedMesh_->version() : 0; }
  /// The built geometry (null without a usable mesh). Engine use.
  std::shared_ptr<const TriangleMeshShape> Geometry() const;

 private:
  std::shared_ptr<Mesh> sharedMesh_;
  bool convex_ = false;
  mutable std::shared_ptr<const TriangleMeshShape> geometry_;
  mutable std::uint64_t geometryVersion_ = 0;
};

}  // namespace engine

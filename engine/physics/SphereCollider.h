#pragma once
// SphereCollider: a sphere of radius centred at center in the object's frame;
// the radius is scaled by the largest of the transform's scale components.
#include "engine/physics/Collider.h"

namespace engine {

class SphereCollider : public Collider {
 public:
  SphereCollider() = default;
  SphereCollider(const SphereCollider&) = default;

  const Vector3& center() const { return center_; }
  void center(const Vector3& c);
  float radius() const { return radius_; }
  /// Negative radii are taken as their absolute value.
  void radius(float r);

  bool IntersectRay(const Ray& ray, float maxDistance, bool hitBackfaces,
                    RaycastHit& hit) const override;
  std::unique_ptr<btCollisionShape> MakeShape(const Vector3& scale, bool dynamic,
                                              Vector3& offset) const override;

 private:
  Vector3 center_{0};
  float radius_ = 0.5f;
};

}  // namespace engine

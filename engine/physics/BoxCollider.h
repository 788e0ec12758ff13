#pragma once
// BoxCollider: a box of size (in the object's local units, scaled by the
// transform) centred at center in the object's frame.
#include "engine/physics/Collider.h"

namespace engine {

class BoxCollider : public Collider {
 public:
  BoxCollider() = default;
  BoxCollider(const BoxCollider&) = default;

  const Vector3& center() const { return center_; }
  void center(const Vector3& c);
  const Vector3& size() const { return size_; }
  /// Negative sizes are taken as their absolute value.
  void size(const Vector3& s);

  bool IntersectRay(const Ray& ray, float maxDistance, bool hitBackfaces,
                    RaycastHit& hit) const override;
  std::unique_ptr<btCollisionShape> MakeShape(const Vector3& scale, bool dynamic,
                                              Vector3& offset) const override;

 private:
  Vector3 center_{0};
  Vector3 size_{1};
};

}  // namespace engine

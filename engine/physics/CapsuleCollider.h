#pragma once
// CapsuleCollider: a capsule of total height (end to end, caps included) and
// radius along one axis of the object (direction 0 = x, 1 = y, 2 = z), centred
// at center. The height is scaled by that axis's scale, the radius by the
// larger of the other two.
#include "engine/physics/Collider.h"

namespace engine {

class CapsuleCollider : public Collider {
 public:
  CapsuleCollider() = default;
  CapsuleCollider(const CapsuleCollider&) = default;

  const Vector3& center() const { return center_; }
  void center(const Vector3& c);
  float radius() const { return radius_; }
  void radius(float r);
  float height() const { return height_; }
  void height(float h);
  int direction() const { return direction_; }
  /// 0, 1 or 2; other values are refused with an error line.
  void direction(int axis);

  bool IntersectRay(const Ray& ray, float maxDistance, bool hitBackfaces,
                    RaycastHit& hit) const override;
  std::unique_ptr<btCollisionShape> MakeShape(const Vector3& scale, bool dynamic,
                                              Vector3& offset) const override;

 private:
  // Scaled radius and half the distance between the cap centres.
  void Scaled(const Vector3& scale, float& radius, float& halfSegment) const;

  Vector3 center_{0};
  float radius_ = 0.5f;
  float height_ = 2.0f;
  int direction_ = 1;
};

}  // namespace engine

#pragma once
// CircleCollider2D: a circle of radius, centred at offset, in the object's
// plane; the radius is scaled by the larger of the x and y scale.
#include "engine/physics/Collider2D.h"

namespace engine {

class CircleCollider2D : public Collider2D {
 public:
  CircleCollider2D() = default;
  CircleCollider2D(const CircleCollider2D&) = default;

  float radius() const { return radius_; }
  void radius(float r);

  bool MakeFixture(b2Body& body, const Vector2& scale) const override;

 private:
  float radius_ = 0.5f;
};

}  // namespace engine

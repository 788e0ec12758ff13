#pragma once
// BoxCollider2D: a rectangle of size, centred at offset, in the object's plane.
#include "engine/physics/Collider2D.h"

namespace engine {

class BoxCollider2D : public Collider2D {
 public:
  BoxCollider2D() = default;
  BoxCollider2D(const BoxCollider2D&) = default;

  const Vector2& size() const { return size_; }
  void size(const Vector2& s);

  bool MakeFixture(b2Body& body, const Vector2& scale) const override;

 private:
  Vector2 size_{1};
};

}  // namespace engine

#pragma once
// RaycastHit2D: where a 2D ray met a 2D collider. distance is along the unit
// direction from the origin; fraction is distance over the cast's length (0
// for an unlimited cast). A ray that starts inside a collider hits it at the
// origin with distance 0 and a normal against the direction.
#include "engine/core/Object.h"
#include "engine/math/Math.h"

namespace engine {

class Collider2D;
class Transform;

struct RaycastHit2D {
  Vector2 point{0};
  Vector2 normal{0};
  float distance = 0;
  float fraction = 0;
  Ref<Collider2D> collider;

  /// True when something was hit (and is still alive).
  explicit operator bool() const { return static_cast<bool>(collider); }
  Transform* transform() const;
};

}  // namespace engine

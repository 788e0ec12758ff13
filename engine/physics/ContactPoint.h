#pragma once
// ContactPoint: one point where two colliders touch. normal points away from
// the other collider, towards the one that received the collision;
// separation is negative while they overlap.
#include "engine/core/Object.h"
#include "engine/math/Math.h"

namespace engine {

class Collider;

struct ContactPoint {
  Vector3 point{0};
  Vector3 normal{0};
  float separation = 0;
  Ref<Collider> thisCollider;
  Ref<Collider> otherCollider;
};

}  // namespace engine

#pragma once
// RaycastHit: where a 3D ray met a collider. distance is measured from the
// ray's origin along its (unit) direction; normal is the surface normal on the
// side the ray came from. triangleIndex, textureCoord (interpolated from the
// mesh's texture coordinates) and barycentricCoordinate are set for mesh
// colliders only (-1 and zero otherwise).
#include "engine/core/Object.h"
#include "engine/math/Math.h"

namespace engine {

class Collider;
class Rigidbody;
class Transform;

struct RaycastHit {
  Vector3 point{0};
  Vector3 normal{0};
  float distance = 0;
  Ref<Collider> collider;
  int triangleIndex = -1;
  Vector2 textureCoord{0};
  Vector3 barycentricCoordinate{0};

  /// The hit collider's transform, or null when there is no (live) collider.
  Transform* transform() const;
  /// The hit collider's attached body, or null.
  Rigidbody* rigidbody() const;
};

}  // namespace engine

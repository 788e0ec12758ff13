#pragma once
// Collision: what OnCollisionEnter receives — the other collider, its body (if
// any), the contact points, and the relative velocity of the two at the moment
// they met (the other's velocity minus the receiver's, measured before the
// step resolved the contact).
#include <vector>

#include "engine/core/Object.h"
#include "engine/math/Math.h"
#include "engine/physics/ContactPoint.h"

namespace engine {

class Collider;
class GameObject;
class Rigidbody;
class Transform;

struct Collision {
  Ref<Collider> collider;
  Ref<Rigidbody> rigidbody;
  Vector3 relativeVelocity{0};
  std::vector<ContactPoint> contacts;

  /// The other collider's object and transform; null once it is gone.
  GameObject* gameObject() const;
  Transform* transform() const;
  int contactCount() const { return static_cast<int>(contacts.size()); }
  /// Contact i; a default contact for an index out of range.
  ContactPoint GetContact(int i) const;
};

}  // namespace engine

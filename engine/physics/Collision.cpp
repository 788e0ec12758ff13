/*
 * Reaches the other object through the stored collider reference on each call, caching no
 * pointers.
 */
#include "engine/physics/Collision.h"

#include "engine/core/GameObject.h"
#include "engine/physics/Collider.h"

namespace engine {

GameObject* Collision::gameObject() const {
  Collider* c = collider.get();
  return c ? c->gameObject() : nullptr;
}

Transform* Collision::transform() const {
  Collider* c = collider.get();
  return c ? c->transform() : nullptr;
}

ContactPoint Collision::GetContact(int i) const {
  // With 2 contacts, -1 and 2 both yield the default; only 0 and 1 index the vector.
  if (i < 0 || i >= contactCount()) return {};
  return contacts[i];
}

}  // namespace engine

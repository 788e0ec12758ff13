/*
 * Holds what the 3D collider shapes share: registration with the physics world, change notices and
 * the single-collider ray cast. OnEnable adds the collider to the current world and OnDisable
 * removes it. In between, setters report changes through ShapeChanged, while subclasses supply the
 * geometry through IntersectRay and MakeShape.
 */
#include "engine/physics/Collider.h"

#include <algorithm>
#include <cmath>

#include <btBulletCollisionCommon.h>

#include "engine/core/Debug.h"
#include "engine/core/GameObject.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/Rigidbody.h"

namespace engine {

Collider::Collider() = default;

// Copies authored settings only; the copy joins a world when it is enabled.
Collider::Collider(const Collider& other)
    : Behaviour(other), isTrigger_(other.isTrigger_), bounciness_(other.bounciness_) {}

Collider::~Collider() = default;

void Collider::isTrigger(bool on) {
  if (isTrigger_ == on) return;
  isTrigger_ = on;
  ShapeChanged();
}

void Collider::bounciness(float b) {
  // NaN and infinity become 0, since clamp would let NaN through.
  b = std::isfinite(b) ? std::clamp(b, 0.0f, 1.0f) : 0.0f;
  if (bounciness_ == b) return;
  bounciness_ = b;
  ShapeChanged();
}

Rigidbody* Collider::attachedRigidbody() const {
  if (!gameObject()) return nullptr;
  Rigidbody* rb = gameObject()->GetComponent<Rigidbody>();
  // A body already marked for destruction counts as absent, even while the component can still be
  // found.
  return rb && !rb->destroyRequested() ? rb : nullptr;
}

bool Collider::Raycast(const Ray& ray, RaycastHit& hit, float maxDistance) const {
  if (!isActiveAndEnabled() || !(maxDistance > 0)) return false;
  PhysicsWorld* world = PhysicsWorld::Find();
  // The test fills a local hit, so the caller's hit stays untouched on a miss.
  RaycastHit h;
  if (!IntersectRay(ray, maxDistance, world && world->queriesHitBackfaces(), h)) return false;
  h.collider = const_cast<Collider*>(this);
  hit = h;
  return true;
}

void Collider::OnEnable() {
  if (PhysicsWorld* world = PhysicsWorld::Find()) {
    world->Add(*this);
  } else {
    Debug::LogWarning("Collider on '" + gameObject()->name() +
                      "': this engine has no physics module; the collider is not simulated");
  }
}

void Collider::OnDisable() {
  if (state_) PhysicsWorld::RemoveFromWorld(*this);
}

void Collider::ShapeChanged() {
  // state_ starts null, also in copies, so settings changed before the collider has joined a world
  // need no notice.
  if (state_) PhysicsWorld::MarkShapeChanged(*this);
}

Collider::Pose Collider::CurrentPose() const {
  Transform* t = transform();
  // Mirroring is dropped here: a scale of (-2, 1, 1) becomes (2, 1, 1), so sizes derived from it
  // stay non-negative.
  Vector3 s = glm::abs(t->lossyScale());
  return {t->position(), t->rotation(), s};
}

}  // namespace engine

/*
 * Connects 2D collider shapes to the engine's 2D physics world. Enabling adds the shape, disabling
 * removes it, and setting changes are forwarded so that the world can learn the fixture is
 * outdated.
 */
#include "engine/physics/Collider2D.h"

#include "engine/core/Debug.h"
#include "engine/core/GameObject.h"
#include "engine/physics/Physics2DWorld.h"

namespace engine {

Collider2D::Collider2D() = default;

// Copies authored settings only; the copy joins a world when it is enabled.
Collider2D::Collider2D(const Collider2D& other)
    : Behaviour(other), isTrigger_(other.isTrigger_), offset_(other.offset_) {}

Collider2D::~Collider2D() = default;

void Collider2D::isTrigger(bool on) {
  // There is no equality test, so assigning the same value still reports a change.
  isTrigger_ = on;
  ShapeChanged();
}

void Collider2D::offset(const Vector2& o) {
  offset_ = o;
  ShapeChanged();
}

void Collider2D::OnEnable() {
  if (Physics2DWorld* world = Physics2DWorld::Find()) {
    world->Add(*this);
  } else {
    Debug::LogWarning("Collider2D on '" + gameObject()->name() +
                      "': this engine has no 2D physics module; the collider is not found");
  }
}

void Collider2D::OnDisable() {
  Physics2DWorld::RemoveFromWorld(*this);
}

void Collider2D::ShapeChanged() {
  // Called even before the collider has been enabled, when state_ is still null, so
  // MarkShapeChanged receives unregistered colliders as well.
  Physics2DWorld::MarkShapeChanged(*this);
}

}  // namespace engine

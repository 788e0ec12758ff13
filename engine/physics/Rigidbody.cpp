/*
 * Holds a body's settings and passes its motion to and from Bullet. Enabling adds it to the
 * engine's PhysicsWorld and disabling removes it; setters store their value and mark the body
 * changed. While a Bullet body exists, velocities are read from it, otherwise from the fields
 * here. Forces and accelerations are summed in fields, while impulses and velocity changes alter
 * the motion at once.
 */
#include "engine/physics/Rigidbody.h"

#include <btBulletDynamicsCommon.h>

#include "engine/core/Debug.h"
#include "engine/core/GameObject.h"
#include "engine/physics/PhysicsWorld.h"

namespace engine {
namespace {
btVector3 Bt(const Vector3& v) {
  return {v.x, v.y, v.z};
}
Vector3 Glm(const btVector3& v) {
  return {float(v.x()), float(v.y()), float(v.z())};
}
}  // namespace

Rigidbody::Rigidbody() = default;

// Copies the authored settings and the motion; the copy joins a world when enabled.
Rigidbody::Rigidbody(const Rigidbody& o)
    : Component(o),
      mass_(o.mass_),
      useGravity_(o.useGravity_),
      isKinematic_(o.isKinematic_),
      drag_(o.drag_),
      angularDrag_(o.angularDrag_),
      velocity_(o.velocity()),
      angularVelocity_(o.angularVelocity()) {}

// Defined here because deleting state_ needs the full RigidbodyState type, which the header only
// declares.
Rigidbody::~Rigidbody() = default;

void Rigidbody::OnEnable() {
  if (PhysicsWorld* world = PhysicsWorld::Find()) {
    world->Add(*this);
  } else {
    Debug::LogWarning("Rigidbody on '" + gameObject()->name() +
                      "': this engine has no physics module; the body does not move");
  }
}

void Rigidbody::OnDisable() {
  PhysicsWorld::RemoveFromWorld(*this);
}

void Rigidbody::SettingsChanged() {
  PhysicsWorld::MarkBodyChanged(*this);
}

void Rigidbody::mass(float m) {
  // NaN and infinity become 1, and zero or negative values become 1e-7, so the divisions by mass_
  // below never divide by zero.
  mass_ = std::max(std::isfinite(m) ? m : 1.0f, 1e-7f);
  SettingsChanged();
}

void Rigidbody::useGravity(bool on) {
  useGravity_ = on;
  SettingsChanged();
}

void Rigidbody::isKinematic(bool on) {
  isKinematic_ = on;
  SettingsChanged();
}

void Rigidbody::drag(float d) {
  // The argument order matters: with 0 first, std::max also turns NaN into 0.
  drag_ = std::max(0.0f, d);
  SettingsChanged();
}

void Rigidbody::angularDrag(float d) {
  angularDrag_ = std::max(0.0f, d);
  SettingsChanged();
}

// Even a read calls Prepare, which may make or update the Bullet body, hence the const_cast. The
// body is tested afterwards because the field is the answer when there is none.
Vector3 Rigidbody::velocity() const {
  if (state_) PhysicsWorld::Prepare(const_cast<Rigidbody&>(*this));
  if (state_ && state_->body) return Glm(state_->body->getLinearVelocity());
  return velocity_;
}

// The field is stored in every case, but a kinematic body's Bullet velocity is left alone, since
// it follows its transform.
void Rigidbody::velocity(const Vector3& v) {
  velocity_ = v;
  if (state_) PhysicsWorld::Prepare(*this);
  if (state_ && state_->body && !isKinematic_) {
    state_->body->setLinearVelocity(Bt(v));
    // Bullet does not move a sleeping body, and setting a velocity does not wake it.
    state_->body->activate(true);
  }
}

Vector3 Rigidbody::angularVelocity() const {
  if (state_) PhysicsWorld::Prepare(const_cast<Rigidbody&>(*this));
  if (state_ && state_->body) return Glm(state_->body->getAngularVelocity());
  return angularVelocity_;
}

void Rigidbody::angularVelocity(const Vector3& w) {
  angularVelocity_ = w;
  if (state_) PhysicsWorld::Prepare(*this);
  if (state_ && state_->body && !isKinematic_) {
    state_->body->setAngularVelocity(Bt(w));
    state_->body->activate(true);
  }
}

Vector3 Rigidbody::position() const {
  return transform()->position();
}

Quaternion Rigidbody::rotation() const {
  return transform()->rotation();
}

void Rigidbody::AddForce(const Vector3& f, ForceMode mode) {
  // One NaN or infinite component would spoil the whole sum or velocity, so such a force is
  // dropped entirely.
  if (isKinematic_ || !std::isfinite(f.x) || !std::isfinite(f.y) || !std::isfinite(f.z)) return;
  switch (mode) {
    case ForceMode::Force:
      // Calls made before the next step add up.
      force_ += f;
      break;
    case ForceMode::Acceleration:
      acceleration_ += f;
      break;
    case ForceMode::Impulse:
      // Starts from the current velocity, not the field, which the simulation may have left
      // behind. An impulse of 10 on a mass of 2 adds 5.
      velocity(velocity() + f / mass_);
      break;
    case ForceMode::VelocityChange:
      velocity(velocity() + f);
      break;
  }
}

void Rigidbody::AddTorque(const Vector3& t, ForceMode mode) {
  if (isKinematic_ || !std::isfinite(t.x) || !std::isfinite(t.y) || !std::isfinite(t.z)) return;
  // Prepare must come before the pointer is taken, as it may make the body, and the torque impulse
  // below depends on up-to-date inertia.
  if (state_) PhysicsWorld::Prepare(*this);
  btRigidBody* body = state_ ? state_->body.get() : nullptr;
  switch (mode) {
    case ForceMode::Force:
      torque_ += t;
      break;
    case ForceMode::Acceleration:
      angularAcceleration_ += t;
      break;
    case ForceMode::Impulse:
      if (body) {
        body->applyTorqueImpulse(Bt(t));
        body->activate(true);
      } else {
        // Outside a world the inertia is unknown: a unit-inertia guess.
        angularVelocity_ += t / mass_;
      }
      break;
    case ForceMode::VelocityChange:
      angularVelocity(angularVelocity() + t);
      break;
  }
}

bool Rigidbody::IsSleeping() const {
  // Without a Bullet body there is nothing to sleep, so the answer is false.
  if (!state_ || !state_->body) return false;
  int s = state_->body->getActivationState();
  return s == ISLAND_SLEEPING;
}

void Rigidbody::WakeUp() {
  if (state_ && state_->body) state_->body->activate(true);
}

void Rigidbody::Sleep() {
  if (!state_ || !state_->body || isKinematic_) return;
  // Clearing both velocities keeps the body from resuming its old motion when it is woken.
  state_->body->setLinearVelocity(btVector3(0, 0, 0));
  state_->body->setAngularVelocity(btVector3(0, 0, 0));
  state_->body->setActivationState(ISLAND_SLEEPING);
}

}  // namespace engine

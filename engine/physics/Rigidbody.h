#pragma once
// Rigidbody: makes its object a simulated body. The colliders on the same
// object are its shape; each physics step moves the transform. Moving the
// transform from code teleports the body (velocity kept). A kinematic body
// follows its transform and pushes others without being pushed.
//
// Forces (Force, Acceleration) act during the next physics step; impulses and
// velocity changes take effect at once.
#include <memory>

#include "engine/core/Component.h"
#include "engine/math/Math.h"

namespace engine {

enum class ForceMode {
  Force,           // mass * distance / time^2, over the next step
  Acceleration,    // distance / time^2, over the next step, whatever the mass
  Impulse,         // mass * distance / time, at once
  VelocityChange,  // distance / time, at once, whatever the mass
};

class PhysicsWorld;
struct RigidbodyState;

class Rigidbody : public Component {
 public:
  Rigidbody();
  Rigidbody(const Rigidbody& other);
  ~Rigidbody() override;

  float mass() const { return mass_; }
  /// Clamped to at least 1e-7.
  void mass(float m);
  bool useGravity() const { return useGravity_; }
  void useGravity(bool on);
  bool isKinematic() const { return isKinematic_; }
  void isKinematic(bool on);
  /// Linear and angular damping per second (0 = none).
  float drag() const { return drag_; }
  void drag(float d);
  float angularDrag() const { return angularDrag_; }
  void angularDrag(float d);

  Vector3 velocity() const;
  void velocity(const Vector3& v);
  /// Radians per second about each world axis.
  Vector3 angularVelocity() const;
  void angularVelocity(const Vector3& w);
  Vector3 position() const;
  Quaternion rotation() const;

  void AddForce(const Vector3& force, ForceMode mode = ForceMode::Force);
  void AddTorque(const Vector3& torque, ForceMode mode = ForceMode::Force);
  bool IsSleeping() const;
  void WakeUp();
  void Sleep();

  void OnEnable() override;
  void OnDisable() override;

 private:
  friend class PhysicsWorld;
  void SettingsChanged();

  float mass_ = 1;
  bool useGravity_ = true;
  bool isKinematic_ = false;
  float drag_ = 0;
  float angularDrag_ = 0.05f;
  // Motion while the body is outside a world (kept when it joins one).
  Vector3 velocity_{0};
  Vector3 angularVelocity_{0};
  // Forces waiting for the next step.
  Vector3 force_{0}, acceleration_{0}, torque_{0}, angularAcceleration_{0};
  std::unique_ptr<RigidbodyState> state_;  // runtime only, never copied
};

}  // namespace engine

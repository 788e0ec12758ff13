#pragma once
// Collider: the base of the 3D collider shapes. While enabled on an object
// active in the hierarchy it is part of the current engine's physics world:
// ray casts find it and bodies collide with it. Disabling it, deactivating its
// object or destroying it takes it out at once.
//
// A collider follows its transform: moves, rotations and scale changes are
// picked up before every ray cast and every physics step. On an object with a
// Rigidbody the collider is part of that body (colliders on child objects stay
// separate, moved with their transforms). A trigger (isTrigger) is found by
// ray casts that ask for triggers but bodies pass through it.
//
// bounciness (0: none, 1: no energy lost) is the restitution of the collider;
// two things meeting bounce with the larger of theirs, so a bouncy ball
// bounces off any floor. A body bounces with the largest of its colliders'.
#include <cstdint>
#include <memory>

#include "engine/core/Component.h"
#include "engine/math/Math.h"
#include "engine/physics/RaycastHit.h"

class btCollisionShape;

namespace engine {

class Rigidbody;
class PhysicsWorld;
struct ColliderState;

class Collider : public Behaviour {
 public:
  ~Collider() override;

  bool isTrigger() const { return isTrigger_; }
  void isTrigger(bool on);
  float bounciness() const { return bounciness_; }
  /// Clamped to [0, 1].
  void bounciness(float b);
  /// The body on this collider's object, when it has one and both are live.
  Rigidbody* attachedRigidbody() const;

  /// Casts ray against this collider alone, ignoring layers and the trigger
  /// setting (the back-face setting applies). False when the collider is
  /// disabled or its object inactive; hit is only written on a hit.
  bool Raycast(const Ray& ray, RaycastHit& hit, float maxDistance) const;

  void OnEnable() override;
  void OnDisable() override;

  // --- Engine use (PhysicsWorld) -------------------------------------------
  /// The pose used by shapes and ray tests: world position, rotation and the
  /// absolute lossy scale of the transform.
  struct Pose {
    Vector3 position{0};
    Quaternion rotation{1, 0, 0, 0};
    Vector3 scale{1};
  };
  Pose CurrentPose() const;
  /// Exact ray test in world space. Fills point, normal and distance (and the
  /// mesh fields); collider is left to the caller.
  virtual bool IntersectRay(const Ray& ray, float maxDistance, bool hitBackfaces,
                            RaycastHit& hit) const = 0;
  /// A Bullet shape for the given scale, placed at offset from the object's
  /// pivot (in the object's rotated frame); null when there is nothing to
  /// collide with. dynamic: the shape will move with a non-kinematic body.
  virtual std::unique_ptr<btCollisionShape> MakeShape(const Vector3& scale, bool dynamic,
                                                      Vector3& offset) const = 0;
  /// Changes when the shape's source data changes behind the collider's back
  /// (an edited mesh); the world then makes the shape again.
  virtual std::uint64_t ShapeVersion() const { return 0; }

 protected:
  Collider();
  Collider(const Collider& other);
  /// Subclasses call this when a shape setting changes.
  void ShapeChanged();

 private:
  friend class PhysicsWorld;
  bool isTrigger_ = false;
  float bounciness_ = 0;
  std::unique_ptr<ColliderState> state_;  // runtime only, never copied
};

}  // namespace engine

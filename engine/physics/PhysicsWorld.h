#pragma once
// PhysicsWorld: the engine module of 3D physics, on Bullet. It keeps the
// enabled colliders and bodies of its engine, steps the simulation once per
// fixed step (transforms in, step, transforms out, then OnCollisionEnter), and
// answers ray casts. Nothing of Bullet is made before the first collider or
// body joins, so an engine without physics objects pays nothing.
//
// Sections: finding it · queries and settings · the step · engine use.
//
// Everything runs on the main thread. Collision callbacks are collected during
// the step and called after it, so they may enable, disable or destroy
// colliders and bodies freely.
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/math/Math.h"
#include "engine/physics/QueryTriggerInteraction.h"
#include "engine/physics/RaycastHit.h"

class btCollisionObject;
class btCollisionShape;
class btCompoundShape;
class btRigidBody;

namespace engine {

class Collider;
class Mesh;
class Rigidbody;
class TriangleMeshShape;

class PhysicsWorld : public EngineModule {
 public:
  PhysicsWorld();
  ~PhysicsWorld() override;

  // --- Finding it ------------------------------------------------------------
  /// The current engine's physics module, or null (no engine, or none added).
  static PhysicsWorld* Find();

  // --- Queries and settings --------------------------------------------------
  /// Every collider the ray meets within maxDistance (one hit per collider, its
  /// nearest), nearest first, on the layers of layerMask. Disabled colliders
  /// are never found; triggers as triggers says.
  std::vector<RaycastHit> RaycastAll(const Ray& ray, float maxDistance, int layerMask,
                                     QueryTriggerInteraction triggers);
  /// Brings moved transforms and changed shapes into the simulation (done
  /// before every query and step anyway).
  void SyncTransforms();

  bool queriesHitBackfaces() const { return queriesHitBackfaces_; }
  void queriesHitBackfaces(bool on) { queriesHitBackfaces_ = on; }
  bool queriesHitTriggers() const { return queriesHitTriggers_; }
  void queriesHitTriggers(bool on) { queriesHitTriggers_ = on; }
  const Vector3& gravity() const { return gravity_; }
  void gravity(const Vector3& g);

  int colliderCount() const;
  int bodyCount() const;
  /// Whether the Bullet world has been made.
  bool simulating() const;

  // --- The step ---------------------------------------------------------------
  void FixedStep(float dt) override;

  // --- Engine use: Collider, Rigidbody, MeshCollider -------------------------
  void Add(Collider& c);
  void Add(Rigidbody& rb);
  static void RemoveFromWorld(Collider& c);
  static void RemoveFromWorld(Rigidbody& rb);
  static void MarkShapeChanged(Collider& c);
  static void MarkBodyChanged(Rigidbody& rb);
  /// Makes or updates rb's Bullet body now, so that its mass and inertia apply.
  static void Prepare(Rigidbody& rb);
  /// The shared triangle tree of a mesh at its current version.
  std::shared_ptr<const TriangleMeshShape> MeshShapeFor(const std::shared_ptr<const Mesh>& mesh,
                                                        const std::string& owner);

 private:
  struct Impl;
  std::unique_ptr<Impl> impl_;
  bool queriesHitBackfaces_ = false;
  bool queriesHitTriggers_ = true;
  Vector3 gravity_{0, -9.81f, 0};
};

/// Runtime state of a collider in a world (engine use).
struct ColliderState {
  PhysicsWorld* world = nullptr;
  int index = -1;                             // in the world's collider list
  std::unique_ptr<btCollisionShape> shape;    // standalone shape
  std::unique_ptr<btCollisionObject> object;  // standalone object
  bool inWorld = false;
  Rigidbody* body = nullptr;  // when part of a body
  Vector3 offset{0};
  Vector3 scale{1};
  unsigned version = ~0u;
  std::uint64_t shapeVersion = 0;
  bool shapeDirty = true;
  ~ColliderState();
};

/// Runtime state of a body in a world (engine use).
struct RigidbodyState {
  PhysicsWorld* world = nullptr;
  int index = -1;
  std::unique_ptr<btCompoundShape> compound;
  std::vector<std::unique_ptr<btCollisionShape>> shapes;
  std::unique_ptr<btRigidBody> body;
  std::vector<Collider*> colliders;  // the body's shape parts, in order
  Vector3 scale{1};
  unsigned version = ~0u;
  bool shapeDirty = true;
  bool inWorld = false;
  Vector3 velocityBeforeStep{0};
  ~RigidbodyState();
};

}  // namespace engine

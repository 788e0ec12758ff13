#pragma once
// Physics2DWorld: the engine module of 2D physics, on Box2D: the enabled 2D
// colliders of its engine as static shapes, for ray casts. The Box2D world is
// made when the first 2D collider joins; transforms are read before each query.
#include <memory>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/math/Math.h"
#include "engine/physics/RaycastHit2D.h"

class b2Body;

namespace engine {

class Collider2D;

class Physics2DWorld : public EngineModule {
 public:
  Physics2DWorld();
  ~Physics2DWorld() override;

  /// The current engine's 2D physics module, or null.
  static Physics2DWorld* Find();

  std::vector<RaycastHit2D> RaycastAll(const Vector2& origin, const Vector2& direction,
                                       float distance, int layerMask);

  bool queriesHitTriggers() const { return queriesHitTriggers_; }
  void queriesHitTriggers(bool on) { queriesHitTriggers_ = on; }
  bool queriesStartInColliders() const { return queriesStartInColliders_; }
  void queriesStartInColliders(bool on) { queriesStartInColliders_ = on; }
  int colliderCount() const;

  // Engine use: Collider2D.
  void Add(Collider2D& c);
  static void RemoveFromWorld(Collider2D& c);
  static void MarkShapeChanged(Collider2D& c);

 private:
  struct Impl;
  std::unique_ptr<Impl> impl_;
  bool queriesHitTriggers_ = true;
  bool queriesStartInColliders_ = true;
};

/// Runtime state of a 2D collider in a world (engine use).
struct Collider2DState {
  Physics2DWorld* world = nullptr;
  int index = -1;
  b2Body* body = nullptr;  // owned by the Box2D world
  Vector2 scale{1};
  unsigned version = ~0u;
  bool shapeDirty = true;
  bool hasShape = false;
};

}  // namespace engine

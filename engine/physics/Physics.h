#pragma once
// Physics: the 3D physics queries and settings of the current engine (its
// PhysicsWorld module). Without a current engine or module, queries find
// nothing and settings read as their defaults.
//
// Layers: a ray cast looks at the layers of layerMask; the default mask is
// every layer but "Ignore Raycast" (2). Distances are along the ray's unit
// direction; the default maxDistance is unlimited.
#include <limits>
#include <vector>

#include "engine/math/Math.h"
#include "engine/physics/QueryTriggerInteraction.h"
#include "engine/physics/RaycastHit.h"

namespace engine {

class Physics {
 public:
  static constexpr int IgnoreRaycastLayer = 1 << 2;
  static constexpr int DefaultRaycastLayers = ~IgnoreRaycastLayer;
  static constexpr int AllLayers = ~0;
  static constexpr float Infinity = std::numeric_limits<float>::infinity();

  /// Every collider hit, one hit each (its nearest), sorted nearest first.
  static std::vector<RaycastHit> RaycastAll(
      const Ray& ray, float maxDistance = Infinity, int layerMask = DefaultRaycastLayers,
      QueryTriggerInteraction triggers = QueryTriggerInteraction::UseGlobal);
  /// The nearest hit; hit is only written when there is one.
  static bool Raycast(const Ray& ray, RaycastHit& hit, float maxDistance = Infinity,
                      int layerMask = DefaultRaycastLayers,
                      QueryTriggerInteraction triggers = QueryTriggerInteraction::UseGlobal);
  static bool Raycast(const Ray& ray, float maxDistance = Infinity,
                      int layerMask = DefaultRaycastLayers,
                      QueryTriggerInteraction triggers = QueryTriggerInteraction::UseGlobal);

  /// Whether ray casts hit the back faces of mesh colliders (default false).
  static bool queriesHitBackfaces();
  static void queriesHitBackfaces(bool on);
  /// Whether ray casts report triggers unless told otherwise (default true).
  static bool queriesHitTriggers();
  static void queriesHitTriggers(bool on);
  /// Default (0, -9.81, 0).
  static Vector3 gravity();
  static void gravity(const Vector3& g);
  /// Brings moved transforms into the physics world now.
  static void SyncTransforms();
};

}  // namespace engine

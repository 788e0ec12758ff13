#pragma once
// Physics2D: 2D ray casts against the 2D colliders of the current engine (its
// Physics2DWorld module), on Box2D. Without a module nothing is found.
#include <limits>
#include <vector>

#include "engine/math/Math.h"
#include "engine/physics/RaycastHit2D.h"

namespace engine {

class Physics2D {
 public:
  static constexpr int IgnoreRaycastLayer = 1 << 2;
  static constexpr int DefaultRaycastLayers = ~IgnoreRaycastLayer;
  static constexpr int AllLayers = ~0;
  static constexpr float Infinity = std::numeric_limits<float>::infinity();

  /// Every 2D collider the ray meets within distance, one hit each, nearest
  /// first (hits at equal distance in no defined order). A zero direction finds
  /// only the colliders around the origin (when queriesStartInColliders).
  static std::vector<RaycastHit2D> RaycastAll(const Vector2& origin, const Vector2& direction,
                                              float distance = Infinity,
                                              int layerMask = DefaultRaycastLayers);
  /// The nearest hit, or an empty hit (false).
  static RaycastHit2D Raycast(const Vector2& origin, const Vector2& direction,
                              float distance = Infinity, int layerMask = DefaultRaycastLayers);

  /// Whether ray casts report triggers (default true).
  static bool queriesHitTriggers();
  static void queriesHitTriggers(bool on);
  /// Whether a ray starting inside a collider hits it (default true).
  static bool queriesStartInColliders();
  static void queriesStartInColliders(bool on);
};

}  // namespace engine

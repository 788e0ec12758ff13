#pragma once
// HeldPress: the one pointer a touchable that acts on its release follows,
// with the ray of its press.
//
// The manager subscribes the touchable to OnRelease on every press it gets; a
// second finger pressing while one is held would leave a subscription that
// outlives both presses, so Take gives it back at once and the first press
// keeps its own.
#include <vector>

#include "engine/core/Object.h"
#include "engine/math/Math.h"
#include "engine/physics/RaycastHit.h"
#include "src/input/PointerData.h"

namespace engine {
class Collider;
}

namespace Corvale::Tools {

class ITouchableAndRelease;

class HeldPress {
 public:
  /// Follows pe's pointer if none is held (true); otherwise unsubscribes owner
  /// once and leaves the held press as it was (false).
  bool Take(ITouchableAndRelease* owner, const PointerData& pe);
  /// Follows no pointer any more.
  void Clear() { id = -1; }
  /// The held pointer's id; -1 when none is held.
  int Id() const { return id; }
  /// The ray of the held press.
  const engine::Ray& Ray() const { return ray; }
  /// Casts the press's ray at the colliders in turn (missing ones skipped);
  /// the first one hit gives hit.
  bool Cast(const std::vector<engine::Ref<engine::Collider>>& colliders,
            engine::RaycastHit& hit) const;

  /// Takes owner off the manager's OnRelease (once), if there is a manager.
  static void Unsubscribe(ITouchableAndRelease* owner);

 private:
  int id = -1;
  engine::Ray ray;
};

}  // namespace Corvale::Tools

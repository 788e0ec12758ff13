#pragma once
// PhysicsRaycaster: put on a camera, it lets the event system deliver pointer
// events (down, up, click, enter, exit, drag) to scene objects with 3D
// colliders, through the same handler interfaces as UI elements. A pointer
// over a UI element goes to the UI; otherwise the camera's ray through the
// pointer picks the nearest collider on eventMask (and the camera's culling
// mask), and the event goes to the first handler from the hit object upwards.
// Several raycasters: the camera of greatest depth that hits something wins.
//
// IsPointerOverGameObject stays a UI-only question, so code that ignores
// touches over the UI still sees touches on the scene.
#include <vector>

#include "engine/core/Component.h"
#include "engine/math/Math.h"
#include "engine/ui/PointerEventData.h"

namespace engine {

class PhysicsRaycaster : public Behaviour {
 public:
  PhysicsRaycaster() = default;
  PhysicsRaycaster(const PhysicsRaycaster& o);
  ~PhysicsRaycaster() override;

  /// Layers whose colliders take pointer events (every layer by default).
  int eventMask = -1;
  /// Longest ray, in world units along the view.
  float maxDistance = 1000.0f;

  /// The nearest collider under a screen point for this raycaster's camera;
  /// invalid when there is none (or no camera on the object).
  RaycastResult Raycast(Vector2 screenPosition) const;
  /// The best hit of every enabled raycaster (greatest camera depth first).
  static RaycastResult RaycastAll(Vector2 screenPosition);

  void OnEnable() override;
  void OnDisable() override;

 private:
  bool listed_ = false;
};

}  // namespace engine

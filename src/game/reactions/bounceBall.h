#pragma once
// bounceBall: kicks its physics body forward and up when a pointer goes down
// on the object (the UI event system, through the camera's PhysicsRaycaster).
#include "engine/core/Component.h"
#include "engine/ui/EventHandlers.h"

class bounceBall : public engine::Behaviour, public engine::IPointerDownHandler {
 public:
  static constexpr float kForward = 1000.0f;
  static constexpr float kUp = 300.0f;

  bounceBall() = default;
  bounceBall(const bounceBall&) = default;

  /// Adds a force of kForward along world forward and kUp along world up.
  void OnPointerDown(engine::PointerEventData& eventData) override;
};

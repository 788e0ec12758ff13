#pragma once
// LaunchAnim: fires a trigger on its object's animation controller when a
// pointer goes down on the object (the UI event system, through the camera's
// PhysicsRaycaster and the object's collider).
#include <string>

#include "engine/animation/Animator.h"
#include "engine/core/Component.h"
#include "engine/ui/EventHandlers.h"

class LaunchAnim : public engine::Behaviour, public engine::IPointerDownHandler {
 public:
  LaunchAnim() = default;
  LaunchAnim(const LaunchAnim&) = default;

  /// Takes the controller on the same object.
  void OnCreate() override;
  void OnPointerDown(engine::PointerEventData& eventData) override;

  // Authored.
  std::string trigger;
  // Not authored.
  engine::Ref<engine::Animator> a;
};

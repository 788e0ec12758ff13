#pragma once
// FreeFlyCamera: flies its object (a camera) about for looking at a scene:
// W A S D or the arrows move along the view, Q and E down and up, shift goes
// faster; holding the right mouse button and moving the mouse turns the view.
// Developer mode only (--dev): elsewhere it switches itself off.
#include "engine/core/Component.h"
#include "engine/math/Math.h"

namespace Corvale::Utils {

class FreeFlyCamera : public engine::Behaviour {
 public:
  FreeFlyCamera() = default;
  FreeFlyCamera(const FreeFlyCamera&) = default;

  void OnEnable() override;
  /// Late, so it has the last word over the game's own camera steering.
  void OnLateUpdate() override;

  // Authored.
  float speed = 5.0f;            // units per second
  float fastMultiplier = 4.0f;   // with shift held
  float lookSensitivity = 0.2f;  // degrees per pixel

 private:
  float yaw_ = 0, pitch_ = 0;
  engine::Vector2 lastMouse_{0};
  bool looking_ = false;
};

}  // namespace Corvale::Utils

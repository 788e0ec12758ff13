/*
 * Holds the view as two angles, yaw and pitch, taken from the transform on enable and written back
 * with zero roll on each late update. Movement comes after the turn, so it follows the new axes.
 */
#include "src/dev/FreeFlyCamera.h"

#include <algorithm>

#include "engine/core/Input.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/services/Application.h"

namespace Corvale::Utils {

using engine::Input;
using engine::KeyCode;

void FreeFlyCamera::OnEnable() {
  if (!engine::Application::isEditor()) {
    enabled(false);
    return;
  }
  // Carry on from wherever the camera is looking.
  const engine::Vector3 e = transform()->eulerAngles();
  yaw_ = e.y;
  // Signed pitch suits the clamp below: 350 becomes -10, where an unconverted 350 would snap to 89
  // on the first drag.
  pitch_ = e.x > 180 ? e.x - 360 : e.x;
  looking_ = false;
}

void FreeFlyCamera::OnLateUpdate() {
  engine::Transform* t = transform();
  if (Input::GetMouseButton(1)) {
    const engine::Vector2 m = Input::mousePosition();
    // The first frame of a press only records the mouse, so movement between drags causes no jump.
    if (looking_) {
      const engine::Vector2 d = m - lastMouse_;
      yaw_ += d.x * lookSensitivity;
      pitch_ = std::clamp(pitch_ - d.y * lookSensitivity, -89.0f, 89.0f);
    }
    lastMouse_ = m;
    looking_ = true;
  } else {
    looking_ = false;
  }
  t->rotation(engine::Euler(pitch_, yaw_, 0));

  auto held = [](KeyCode a, KeyCode b) { return Input::GetKey(a) || Input::GetKey(b); };
  engine::Vector3 move{0};
  if (held(KeyCode::W, KeyCode::UpArrow)) move += t->forward();
  if (held(KeyCode::S, KeyCode::DownArrow)) move -= t->forward();
  if (held(KeyCode::D, KeyCode::RightArrow)) move += t->right();
  if (held(KeyCode::A, KeyCode::LeftArrow)) move -= t->right();
  if (Input::GetKey(KeyCode::E)) move += engine::vec3::up;
  if (Input::GetKey(KeyCode::Q)) move -= engine::vec3::up;
  // Opposite keys cancel out, and normalizing a zero vector would put NaN in the position.
  if (glm::length(move) < 1e-6f) return;
  const float fast = held(KeyCode::LeftShift, KeyCode::RightShift) ? fastMultiplier : 1.0f;
  t->position(t->position() +
              glm::normalize(move) * speed * fast * engine::Time::unscaledDeltaTime());
}

}  // namespace Corvale::Utils

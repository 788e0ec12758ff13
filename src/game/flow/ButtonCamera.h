#pragma once
// ButtonCamera: an on-screen button that steers the camera in Data mode while
// it is held. Bound to the button's press (SendAxis) and release (ResetAxis).
#include "engine/core/Component.h"
#include "engine/math/Math.h"

namespace Corvale::Fablewick {

class CameraManned;

class ButtonCamera : public engine::Behaviour {
 public:
  ButtonCamera() = default;
  ButtonCamera(const ButtonCamera&) = default;

  /// Sets refCam's input axis to axisToSend; without refCam, one error line.
  void SendAxis();
  /// Sets refCam's input axis to zero; without refCam, one error line.
  void ResetAxis();

  // Authored.
  engine::Ref<CameraManned> refCam;
  engine::Vector3 axisToSend{0};
};

}  // namespace Corvale::Fablewick

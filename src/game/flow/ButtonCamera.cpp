/*
 * Both handlers overwrite the input axis stored in refCam, which keeps its last value, so each
 * SendAxis needs a later ResetAxis to end it.
 */
#include "src/game/flow/ButtonCamera.h"

#include "engine/core/Debug.h"
#include "src/game/flow/CameraManned.h"

namespace Corvale::Fablewick {

void ButtonCamera::SendAxis() {
  if (!refCam) {
    engine::Debug::LogError("Camera reference doesn't exist !");
    return;
  }
  refCam->InputAxis(axisToSend);
}

void ButtonCamera::ResetAxis() {
  if (!refCam) {
    engine::Debug::LogError("Camera reference doesn't exist !");
    return;
  }
  refCam->InputAxis(engine::Vector3(0));
}

}  // namespace Corvale::Fablewick

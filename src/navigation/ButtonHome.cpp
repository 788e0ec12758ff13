#include "src/navigation/ButtonHome.h"

#include "engine/input/Input.h"
#include "src/navigation/Transition.h"

namespace Corvale::Fablewick {

void ButtonHome::LaunchScene() {
  if (isLock) return;
  isLock = true;
  Corvale::Tools::Transition::To(scene);
}

void ButtonHome::OnUpdate() {
  if (!isLock && engine::Input::GetKeyDown("escape")) LaunchScene();
}

}  // namespace Corvale::Fablewick

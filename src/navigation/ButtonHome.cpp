#include "src/navigation/ButtonHome.h"

#include "engine/core/GameObject.h"
#include "engine/core/Input.h"
#include "engine/core/Scene.h"
#include "src/navigation/Exit.h"
#include "src/navigation/MenuFoldUnfold.h"
#include "src/navigation/Transition.h"

namespace Corvale::Fablewick {

void ButtonHome::LaunchScene() {
  if (isLock) return;
  // A press while the curtains still move would be dropped by the overlay;
  // locking on it would leave the level without a way home.
  if (auto* t = Corvale::Tools::Transition::Instance(); t && t->loading) return;
  isLock = true;
  // The menu opens on the level left.
  if (engine::Scene* left = gameObject()->scene()) MenuFoldUnfold::CameFrom(left->name());
  Corvale::Tools::Transition::To(scene);
}

void ButtonHome::OnUpdate() {
  if (isLock || !engine::Input::GetKeyDown("escape")) return;
  // An open panel (the album) takes the back key first.
  if (auto* exit = Corvale::Tools::MonoStatic<Corvale::Tools::Exit>::Instance();
      exit && exit->TakesBackThisFrame())
    return;
  LaunchScene();
}

}  // namespace Corvale::Fablewick

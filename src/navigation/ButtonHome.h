#pragma once
// ButtonHome: a level's home button. The first click (or the back key, while
// the button has not fired) starts the transition to `scene`; after that the
// button is locked for the rest of the scene. The back key goes first to an
// open panel on the back-key stack (the album), home only once none is left. A press while a
// transition is still running (the level's own opening) is ignored and does not lock the button.
// Firing tells the menu's carousel the level left (MenuFoldUnfold::CameFrom).
// Bind LaunchScene to the click.
#include <string>

#include "engine/core/Component.h"

namespace Corvale::Fablewick {

class ButtonHome : public engine::Behaviour {
 public:
  ButtonHome() = default;
  ButtonHome(const ButtonHome&) = default;

  void LaunchScene();

  void OnUpdate() override;

  // Authored.
  std::string scene;
  bool isLock = false;
};

}  // namespace Corvale::Fablewick

/*
 * Hands the authored record to the shared play action on each call.
 */
#include "src/game/reactions/AnimationLauncher.h"

#include "src/foundation/GameActions.h"

namespace Corvale::Fablewick {

void AnimationLauncher::StartAnimation() {
  Tools::GameActions::PlayAnimations(toTrigger);
}

}  // namespace Corvale::Fablewick

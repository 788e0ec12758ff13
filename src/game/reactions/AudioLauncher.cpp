/*
 * Plays one of two authored sounds, passing this object as the place.
 */
#include "src/game/reactions/AudioLauncher.h"

#include "engine/core/GameObject.h"

namespace Corvale::Fablewick {

void AudioLauncher::BuildSound() {
  onBuild.PlayAt(gameObject());
}

void AudioLauncher::FinishSound() {
  onFinish.PlayAt(gameObject());
}

}  // namespace Corvale::Fablewick

/*
 * Plays one of two sounds, onBuild or onFinish, at this object's current position, passing its
 * game object along.
 */
#include "src/game/AudioLauncher.h"

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"

namespace Corvale::Fablewick {

void AudioLauncher::BuildSound() {
  onBuild.Play(transform()->position(), gameObject());
}

void AudioLauncher::FinishSound() {
  onFinish.Play(transform()->position(), gameObject());
}

}  // namespace Corvale::Fablewick

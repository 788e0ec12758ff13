#pragma once
// AudioLauncher: plays an authored sound when scene data calls BuildSound or
// FinishSound, at the object's position and attached to it.
#include "engine/core/Component.h"
#include "src/audio/PlayAudio.h"

namespace Corvale::Fablewick {

class AudioLauncher : public engine::Behaviour {
 public:
  AudioLauncher() = default;
  AudioLauncher(const AudioLauncher&) = default;

  void BuildSound();
  void FinishSound();

  // Authored.
  Tools::PlayAudio onBuild;
  Tools::PlayAudio onFinish;
};

}  // namespace Corvale::Fablewick

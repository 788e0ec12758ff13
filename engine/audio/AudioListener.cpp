/*
 * Keeps the master volume, which the audio module hands to the device with the listener's pose,
 * and enters enabled listeners in the module's list by slot.
 */
#include "engine/audio/AudioListener.h"

#include <algorithm>

#include "engine/audio/AudioModule.h"

namespace engine {
namespace {
float masterVolume = 1;
}

float AudioListener::volume() {
  return masterVolume;
}
void AudioListener::volume(float v) {
  masterVolume = std::max(0.f, v);
}

void AudioListener::OnEnable() {
  if (auto* m = AudioModule::Find()) m->listeners_.Add(this, moduleSlot_);
}

void AudioListener::OnDisable() {
  if (auto* m = AudioModule::Find()) m->listeners_.Remove(moduleSlot_);
  moduleSlot_ = -1;
}

}  // namespace engine

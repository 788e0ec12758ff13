// The silent audio backend: no library, no output, nothing to configure.
// Voices are slots that keep their last parameters; stats count starts and stops.
#include "engine/audio/NullAudioDevice.h"

namespace engine {

// The lowest free slot is reused before the list grows, with its parameters reset to defaults.
int NullAudioDevice::CreateVoice() {
  if (failVoices_) return -1;
  for (std::size_t i = 0; i < voices_.size(); ++i)
    if (!voices_[i].used) {
      voices_[i] = Voice{true, {}};
      return static_cast<int>(i);
    }
  voices_.push_back(Voice{true, {}});
  return static_cast<int>(voices_.size()) - 1;
}

void NullAudioDevice::DestroyVoice(int voice) {
  if (voice >= 0 && voice < static_cast<int>(voices_.size())) voices_[voice].used = false;
}

// Clip and offset are ignored because the source keeps the playback time itself.
void NullAudioDevice::Start(int voice, const std::shared_ptr<const AudioClip>&, float,
                            const AudioVoiceParams& params) {
  if (voice < 0 || voice >= static_cast<int>(voices_.size())) return;
  voices_[voice].params = params;
  ++stats_.voicesStarted;
}

void NullAudioDevice::Update(int voice, const AudioVoiceParams& params) {
  if (voice >= 0 && voice < static_cast<int>(voices_.size())) voices_[voice].params = params;
}

// Nothing to hold: a paused source stops its own clock.
void NullAudioDevice::Pause(int, bool) {}

void NullAudioDevice::Stop(int voice) {
  if (voice >= 0 && voice < static_cast<int>(voices_.size())) ++stats_.voicesStopped;
}

// Null for an unknown or destroyed voice. The pointer leads into the voice list, so don't keep it
// across CreateVoice, which may move the list.
const AudioVoiceParams* NullAudioDevice::voiceParams(int voice) const {
  if (voice < 0 || voice >= static_cast<int>(voices_.size()) || !voices_[voice].used)
    return nullptr;
  return &voices_[voice].params;
}

}  // namespace engine

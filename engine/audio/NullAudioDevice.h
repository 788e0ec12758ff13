#pragma once
// NullAudioDevice: the silent backend (headless runs, tests, machines without
// a sound card). It plays nothing, remembers what it was told and can be told
// to refuse voices, so tests can see what happens when a device fails.
#include <vector>

#include "engine/audio/AudioDevice.h"

namespace engine {

class NullAudioDevice : public AudioDevice {
 public:
  NullAudioDevice() : AudioDevice(Kind::Silent) {}
  const char* name() const override { return "silent"; }

  int CreateVoice() override;
  void DestroyVoice(int voice) override;
  void Start(int voice, const std::shared_ptr<const AudioClip>& clip, float offset,
             const AudioVoiceParams& params) override;
  void Update(int voice, const AudioVoiceParams& params) override;
  void Pause(int voice, bool paused) override;
  void Stop(int voice) override;
  void Listener(const Vector3&, const Vector3&, const Vector3&, float) override {}
  void Advance(float seconds) override { stats_.secondsAdvanced += seconds; }
  void Suspend(bool on) override {
    if (on && !suspended()) ++stats_.suspends;
    AudioDevice::Suspend(on);
  }

  /// From now on CreateVoice returns -1.
  void failVoices(bool on) { failVoices_ = on; }
  /// The last parameters a voice was given (for tests).
  const AudioVoiceParams* voiceParams(int voice) const;

 private:
  struct Voice {
    bool used = false;
    AudioVoiceParams params;
  };
  std::vector<Voice> voices_;
  bool failVoices_ = false;
};

}  // namespace engine

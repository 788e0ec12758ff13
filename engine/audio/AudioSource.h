#pragma once
// AudioSource: plays a clip from its object's position. The source keeps its
// own playback clock, advanced in the engine's animation step by the real
// frame time times the pitch, so isPlaying and time() behave the same on every
// audio device (the silent one included). A clip that does not loop stops at
// its end. A source started during a frame begins counting in the next one.
//
// Disabling the source (or deactivating its object) stops it; with
// playOnAwake it plays its clip when enabled.
#include <memory>

#include "engine/audio/AudioDevice.h"
#include "engine/core/Component.h"

namespace engine {

class AudioClip;
class AudioModule;

class AudioSource : public Behaviour {
 public:
  AudioSource() = default;
  AudioSource(const AudioSource& other);

  float volume = 1;
  /// Playback rate: 2 plays an octave up in half the time.
  float pitch = 1;
  bool loop = false;
  bool mute = false;
  bool playOnAwake = true;
  /// 0: plain stereo, 1: positioned in the world.
  float spatialBlend = 0;
  AudioRolloffMode rolloffMode = AudioRolloffMode::Logarithmic;
  float minDistance = 1;
  float maxDistance = 500;

  const std::shared_ptr<const AudioClip>& clip() const { return clip_; }
  /// Sets the clip; a playing source stops.
  void clip(std::shared_ptr<const AudioClip> c);

  /// Plays the clip from its start; nothing without a clip or when not active and enabled.
  void Play();
  void Stop();
  void Pause();
  void UnPause();
  /// Playing and not paused.
  bool isPlaying() const { return playing_ && !paused_; }
  /// Seconds into the clip.
  float time() const { return time_; }
  /// Seeks (clamped to the clip).
  void time(float seconds);

  void OnEnable() override;
  void OnDisable() override;
  void OnDestroy() override;

 private:
  friend class AudioModule;
  AudioVoiceParams Params() const;
  void Advance(float dt, AudioDevice* device);

  std::shared_ptr<const AudioClip> clip_;
  float time_ = 0;
  bool playing_ = false;
  bool paused_ = false;
  int startFrame_ = -1;
  int voice_ = -1;
  int moduleSlot_ = -1;
};

}  // namespace engine

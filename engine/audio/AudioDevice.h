#pragma once
// AudioDevice: where the sound of the audio sources goes. Three backends,
// chosen in one place (Open):
//  - System: the platform's output through OpenAL Soft. When no output can be
//    opened (no sound card), Open falls back to Silent and says so in one line.
//  - Loopback: OpenAL Soft's loopback device; the mix of each frame is rendered
//    into memory (mix()) and, when asked, streamed into a WAV file.
//  - Silent: no library at all; it counts what it was asked to do.
// Playback time is kept by the sources, not the device, so every backend
// advances sounds in step with the game.
#include <memory>
#include <string>
#include <vector>

#include "engine/math/Math.h"

namespace engine {

class AudioClip;

enum class AudioRolloffMode { Logarithmic, Linear };

/// The settings of one playing sound, as the device needs them.
struct AudioVoiceParams {
  float volume = 1;
  float pitch = 1;
  bool loop = false;
  /// 0: plain stereo; 1: positioned in the world. Between, the nearer of the two.
  float spatialBlend = 0;
  AudioRolloffMode rolloffMode = AudioRolloffMode::Logarithmic;
  float minDistance = 1;
  float maxDistance = 500;
  Vector3 position{0};
};

class AudioDevice {
 public:
  enum class Kind { System, Loopback, Silent };
  struct Options {
    Kind kind = Kind::Silent;
    /// System: the output device to open (empty: the default one).
    std::string deviceName;
    /// Loopback: a WAV file that receives the whole mix (empty: none).
    std::string wavOut;
    /// Loopback: keep the whole mix in memory for mix().
    bool keepMix = true;
    int sampleRate = 44100;
  };
  /// Counters every backend keeps.
  struct Stats {
    int voicesStarted = 0;
    int voicesStopped = 0;
    double secondsAdvanced = 0;
    int suspends = 0;
  };

  /// Opens the backend of options; a System device that cannot open, or a
  /// Loopback device that cannot, gives the Silent one and one log line.
  static std::unique_ptr<AudioDevice> Open(const Options& options);
  /// The options for the command line: headless without audioOut is Silent,
  /// audioOut (a WAV path) is a Loopback into that file, else System.
  static Options ForCommandLine(bool headless, const std::string& audioOut);

  virtual ~AudioDevice() = default;
  virtual const char* name() const = 0;
  Kind kind() const { return kind_; }

  /// A voice for one audio source; -1 when none can be had.
  virtual int CreateVoice() = 0;
  virtual void DestroyVoice(int voice) = 0;
  /// Starts clip on voice from offset seconds.
  virtual void Start(int voice, const std::shared_ptr<const AudioClip>& clip, float offset,
                     const AudioVoiceParams& params) = 0;
  virtual void Update(int voice, const AudioVoiceParams& params) = 0;
  virtual void Pause(int voice, bool paused) = 0;
  virtual void Stop(int voice) = 0;
  virtual void Listener(const Vector3& position, const Vector3& forward, const Vector3& up,
                        float volume) = 0;
  /// Lets seconds of sound pass (the loopback renders them).
  virtual void Advance(float seconds) = 0;
  /// The app in the background: the output stops (no sound, no mixing) and
  /// every voice keeps its place; false resumes them.
  virtual void Suspend(bool on) { suspended_ = on; }
  bool suspended() const { return suspended_; }

  /// Loopback: the interleaved stereo mix rendered so far; null for the others.
  virtual const std::vector<float>* mix() const { return nullptr; }
  virtual int sampleRate() const { return 0; }

  const Stats& stats() const { return stats_; }

 protected:
  explicit AudioDevice(Kind k) : kind_(k) {}
  Stats stats_;

 private:
  Kind kind_;
  bool suspended_ = false;
};

}  // namespace engine

#pragma once
// OpenALAudioDevice: the System and Loopback backends on OpenAL Soft.
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "engine/audio/AudioDevice.h"

// The libraries' own struct tags, so this header needs neither alc.h nor sndfile.h.
struct ALCdevice_struct;
struct ALCcontext_struct;
struct sf_private_tag;

namespace engine {

class OpenALAudioDevice : public AudioDevice {
 public:
  /// The platform output (deviceName empty: the default); null and *error when it can't open.
  static std::unique_ptr<OpenALAudioDevice> OpenSystem(const std::string& deviceName,
                                                       std::string* error);
  /// A loopback device rendering stereo floats at sampleRate into memory and/or wavOut.
  static std::unique_ptr<OpenALAudioDevice> OpenLoopback(int sampleRate, const std::string& wavOut,
                                                         bool keepMix, std::string* error);
  ~OpenALAudioDevice() override;

  const char* name() const override { return loopback_ ? "loopback" : "system"; }
  int CreateVoice() override;
  void DestroyVoice(int voice) override;
  void Start(int voice, const std::shared_ptr<const AudioClip>& clip, float offset,
             const AudioVoiceParams& params) override;
  void Update(int voice, const AudioVoiceParams& params) override;
  void Pause(int voice, bool paused) override;
  void Stop(int voice) override;
  void Listener(const Vector3& position, const Vector3& forward, const Vector3& up,
                float volume) override;
  void Advance(float seconds) override;
  void Suspend(bool on) override;
  const std::vector<float>* mix() const override { return keepMix_ ? &mix_ : nullptr; }
  int sampleRate() const override { return rate_; }

 private:
  struct Voice {
    unsigned source = 0;
    bool used = false;
    std::shared_ptr<const AudioClip> clip;
  };
  struct Buffer {
    unsigned id = 0;
    std::weak_ptr<const AudioClip> clip;
  };

  OpenALAudioDevice(Kind k) : AudioDevice(k) {}
  bool MakeContext(const int* attributes, std::string* error);
  void MakeCurrent() const;
  unsigned BufferFor(const std::shared_ptr<const AudioClip>& clip);
  void Apply(const Voice& v, const AudioVoiceParams& p);
  void SweepBuffers();

  ALCdevice_struct* device_ = nullptr;
  ALCcontext_struct* context_ = nullptr;
  bool loopback_ = false;
  void (*render_)(ALCdevice_struct*, void*, int) = nullptr;
  int rate_ = 44100;
  std::vector<Voice> voices_;
  std::map<int, Buffer> buffers_;  // by clip instance id
  bool keepMix_ = false;
  std::vector<float> mix_;
  std::vector<float> scratch_;
  sf_private_tag* wav_ = nullptr;
  double carry_ = 0;
  int advances_ = 0;
  std::vector<unsigned> pausedBySuspend_;
};

}  // namespace engine

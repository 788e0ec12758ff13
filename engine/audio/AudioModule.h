#pragma once
// AudioModule: owns the audio device and, in the frame's animation step,
// advances every playing source and places the listener. The device is opened
// when a sound first plays (a loopback device at once, so the mix covers the
// whole run), so a game without sound pays nothing. Add it once, before the
// first frame; the test World has one with the silent device.
#include <memory>

#include "engine/audio/AudioDevice.h"
#include "engine/core/ComponentList.h"
#include "engine/core/Engine.h"

namespace engine {

class AudioListener;
class AudioSource;

class AudioModule : public EngineModule {
 public:
  explicit AudioModule(AudioDevice::Options options = {});
  ~AudioModule() override;

  static AudioModule* Find();
  /// The device, opened on first use.
  AudioDevice& device();
  bool deviceOpen() const { return device_ != nullptr; }
  /// Replaces the device (tests); playing sources stop.
  void UseDevice(std::unique_ptr<AudioDevice> d);

  /// Silences the device while the app is in the background (see
  /// AudioDevice::Suspend); a device opened later starts suspended.
  void Suspend(bool on);
  bool suspended() const { return suspended_; }

  void Animate(float dt) override;

 private:
  friend class AudioSource;
  friend class AudioListener;
  AudioDevice::Options options_;
  std::unique_ptr<AudioDevice> device_;
  bool suspended_ = false;
  ComponentList<AudioSource> sources_;
  ComponentList<AudioListener> listeners_;
};

}  // namespace engine

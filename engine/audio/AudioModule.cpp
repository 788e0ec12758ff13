#include "engine/audio/AudioModule.h"

#include "engine/audio/AudioListener.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"

namespace engine {

AudioModule::AudioModule(AudioDevice::Options options) : options_(std::move(options)) {
  if (options_.kind == AudioDevice::Kind::Loopback) device_ = AudioDevice::Open(options_);
}

AudioModule::~AudioModule() = default;

AudioModule* AudioModule::Find() {
  return Engine::HasCurrent() ? Engine::Current().GetModule<AudioModule>() : nullptr;
}

AudioDevice& AudioModule::device() {
  if (!device_) {
    device_ = AudioDevice::Open(options_);
    if (suspended_) device_->Suspend(true);
  }
  return *device_;
}

void AudioModule::Suspend(bool on) {
  suspended_ = on;
  if (device_) device_->Suspend(on);
}

void AudioModule::UseDevice(std::unique_ptr<AudioDevice> d) {
  // Voices belong to the old device: every listed source stops and forgets its voice.
  sources_.ForEach([](AudioSource& s) {
    s.Stop();
    s.voice_ = -1;
  });
  device_ = std::move(d);
  if (device_ && suspended_) device_->Suspend(true);
}

void AudioModule::Animate(float) {
  if (!device_ && sources_.size() == 0) return;
  // Sound runs on real time: a paused game (timeScale 0) still finishes its sounds.
  const float dt = Time::unscaledDeltaTime();
  AudioDevice* d = device_.get();
  if (d) {
    // The device plays this frame's sound first: a source started in this
    // frame is heard from now on, and one that ends below has been heard whole.
    bool placed = false;
    listeners_.ForEach([&](AudioListener& l) {
      if (placed) return;
      placed = true;
      Transform* t = l.transform();
      d->Listener(t->position(), t->forward(), t->up(), AudioListener::volume());
    });
    if (!placed)
      d->Listener(Vector3(0), Vector3(0, 0, 1), Vector3(0, 1, 0), AudioListener::volume());
    d->Advance(dt);
  }
  sources_.ForEach([&](AudioSource& s) { s.Advance(dt, d); });
  sources_.Compact([](AudioSource& s) -> int& { return s.moduleSlot_; });
  listeners_.Compact([](AudioListener& l) -> int& { return l.moduleSlot_; });
}

}  // namespace engine

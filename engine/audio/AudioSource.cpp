/*
 * Runs a source's playback state on its own clock and mirrors it onto a device voice when there is
 * one. Play takes a voice on first use and keeps it for later plays, until OnDestroy gives it
 * back. The audio module calls Advance, which moves the clock, ends or wraps the clip, and sends
 * the current settings to the voice. A source with no voice goes through the same states silently.
 */
#include "engine/audio/AudioSource.h"

#include <algorithm>
#include <cmath>

#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioModule.h"
#include "engine/core/Debug.h"
#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"

namespace engine {
namespace {
AudioDevice* OpenDevice() {
  AudioModule* m = AudioModule::Find();
  return m ? &m->device() : nullptr;
}
// Unlike OpenDevice, this doesn't open a device, so stopping or pausing can't start the audio
// output.
AudioDevice* DeviceIfOpen() {
  AudioModule* m = AudioModule::Find();
  return m && m->deviceOpen() ? &m->device() : nullptr;
}
}  // namespace

// Voice, module slot and playback state keep their defaults; sharing a voice would let one source
// stop the other's sound.
AudioSource::AudioSource(const AudioSource& other)
    : Behaviour(other),
      volume(other.volume),
      pitch(other.pitch),
      loop(other.loop),
      mute(other.mute),
      playOnAwake(other.playOnAwake),
      spatialBlend(other.spatialBlend),
      rolloffMode(other.rolloffMode),
      minDistance(other.minDistance),
      maxDistance(other.maxDistance),
      clip_(other.clip_) {
  // A copy is silent until it is played; it gets its own voice then.
}

void AudioSource::clip(std::shared_ptr<const AudioClip> c) {
  if (c == clip_) return;
  if (playing_) Stop();
  clip_ = std::move(c);
}

AudioVoiceParams AudioSource::Params() const {
  AudioVoiceParams p;
  p.volume = mute ? 0.f : std::max(0.f, volume);
  p.pitch = pitch;
  p.loop = loop;
  p.spatialBlend = std::clamp(spatialBlend, 0.f, 1.f);
  p.rolloffMode = rolloffMode;
  p.minDistance = minDistance;
  p.maxDistance = maxDistance;
  // A source without an object has no transform to ask, so its position stays at the origin.
  if (gameObject()) p.position = transform()->position();
  return p;
}

void AudioSource::Play() {
  if (!clip_) return;
  if (!isActiveAndEnabled()) {
    Debug::LogWarning("AudioSource on '" + (gameObject() ? gameObject()->name() : std::string()) +
                      "': can't play while it is disabled or inactive");
    return;
  }
  playing_ = true;
  paused_ = false;
  time_ = 0;
  // Remembered so that Advance doesn't count the frame in which the sound began.
  startFrame_ = Time::frameCount();
  if (AudioDevice* d = OpenDevice()) {
    if (voice_ < 0) voice_ = d->CreateVoice();
    if (voice_ >= 0) d->Start(voice_, clip_, 0, Params());
  }
}

void AudioSource::Stop() {
  // A paused source still counts as playing here, so its voice is stopped too.
  const bool was = playing_;
  playing_ = paused_ = false;
  time_ = 0;
  if (was && voice_ >= 0)
    if (AudioDevice* d = DeviceIfOpen()) d->Stop(voice_);
}

void AudioSource::Pause() {
  if (!playing_ || paused_) return;
  paused_ = true;
  if (voice_ >= 0)
    if (AudioDevice* d = DeviceIfOpen()) d->Pause(voice_, true);
}

void AudioSource::UnPause() {
  if (!paused_) return;
  paused_ = false;
  if (voice_ >= 0)
    if (AudioDevice* d = DeviceIfOpen()) d->Pause(voice_, false);
}

// Moves the voice by starting it again at the new offset, then pauses it again if needed. On a
// stopped source only the clock changes, and the next Play sets it back to 0.
void AudioSource::time(float seconds) {
  const float len = clip_ ? clip_->length() : 0.f;
  time_ = std::clamp(seconds, 0.f, len);
  if (playing_ && voice_ >= 0)
    if (AudioDevice* d = DeviceIfOpen()) {
      d->Start(voice_, clip_, time_, Params());
      if (paused_) d->Pause(voice_, true);
    }
}

void AudioSource::Advance(float dt, AudioDevice* device) {
  if (!playing_ || paused_ || !clip_) return;
  if (Time::frameCount() != startFrame_) {
    const float len = clip_->length();
    // A pitch set to NaN in code must not leave the source playing for ever.
    time_ += dt * (std::isfinite(pitch) ? pitch : 0.f);
    // An empty clip stops even when looping, which also keeps a zero length out of the fmod below.
    if (len <= 0 || ((time_ >= len || time_ < 0) && !loop)) {
      Stop();
      return;
    }
    if (time_ >= len || time_ < 0) {
      // In a 2 second loop, 2.25 wraps to 0.25; with negative pitch, -0.5 stays -0.5 after fmod
      // and becomes 1.5.
      time_ = std::fmod(time_, len);
      if (time_ < 0) time_ += len;
    }
  }
  if (device && voice_ >= 0) device->Update(voice_, Params());
}

void AudioSource::OnEnable() {
  if (auto* m = AudioModule::Find()) m->sources_.Add(this, moduleSlot_);
  if (playOnAwake && clip_) Play();
}

void AudioSource::OnDisable() {
  Stop();
  if (auto* m = AudioModule::Find()) m->sources_.Remove(moduleSlot_);
  moduleSlot_ = -1;
}

void AudioSource::OnDestroy() {
  if (voice_ >= 0)
    if (AudioDevice* d = DeviceIfOpen()) d->DestroyVoice(voice_);
  voice_ = -1;
}

}  // namespace engine

// The OpenAL Soft backends.
//  - System: alcOpenDevice on the platform's output; plays in real time.
//  - Loopback: ALC_SOFT_loopback; Advance renders exactly the frame's share of
//    samples (stereo float), so the mix follows game time sample for sample.
//    The mix is kept in memory for tests and streamed to a 16-bit WAV file
//    through libsndfile when asked.
// Limits: a stereo clip is never positioned (OpenAL plays it as it is);
// spatialBlend is rounded to plain (< 0.5) or positioned. Roll-off maps to
// the inverse and linear clamped distance models per source
// (AL_EXT_source_distance_model). Only one context is current per process,
// so every entry makes this device's context current first.
#include "engine/audio/OpenALAudioDevice.h"

#include <AL/al.h>
#include <AL/alc.h>
#include <sndfile.h>
#include "engine/audio/OpenALExtensions.h"

#include <algorithm>
#include <cmath>

#include "engine/audio/AudioClip.h"
#include "engine/core/Debug.h"

namespace engine {

// Fills error and returns null on failure; whatever was opened by then is released by the
// destructor as d goes out of scope.
std::unique_ptr<OpenALAudioDevice> OpenALAudioDevice::OpenSystem(const std::string& deviceName,
                                                                 std::string* error) {
  std::unique_ptr<OpenALAudioDevice> d(new OpenALAudioDevice(Kind::System));
  d->device_ = alcOpenDevice(deviceName.empty() ? nullptr : deviceName.c_str());
  if (!d->device_) {
    *error = deviceName.empty()
                 ? "no audio output device could be opened"
                 : "the audio output device '" + deviceName + "' could not be opened";
    return nullptr;
  }
  if (!d->MakeContext(nullptr, error)) return nullptr;
  // The device may run at its own rate, so it is asked; an answer of 0 leaves rate_ as it was.
  ALCint rate = 0;
  alcGetIntegerv(d->device_, ALC_FREQUENCY, 1, &rate);
  if (rate > 0) d->rate_ = rate;
  return d;
}

std::unique_ptr<OpenALAudioDevice> OpenALAudioDevice::OpenLoopback(int sampleRate,
                                                                   const std::string& wavOut,
                                                                   bool keepMix,
                                                                   std::string* error) {
  if (!alcIsExtensionPresent(nullptr, "ALC_SOFT_loopback")) {
    *error = "OpenAL has no loopback device (ALC_SOFT_loopback)";
    return nullptr;
  }
  auto open = reinterpret_cast<LPALCLOOPBACKOPENDEVICESOFT>(
      alcGetProcAddress(nullptr, "alcLoopbackOpenDeviceSOFT"));
  auto supported = reinterpret_cast<LPALCISRENDERFORMATSUPPORTEDSOFT>(
      alcGetProcAddress(nullptr, "alcIsRenderFormatSupportedSOFT"));
  auto render =
      reinterpret_cast<LPALCRENDERSAMPLESSOFT>(alcGetProcAddress(nullptr, "alcRenderSamplesSOFT"));
  if (!open || !supported || !render) {
    *error = "OpenAL's loopback functions are missing";
    return nullptr;
  }
  std::unique_ptr<OpenALAudioDevice> d(new OpenALAudioDevice(Kind::Loopback));
  d->loopback_ = true;
  d->rate_ = std::clamp(sampleRate, 8000, 192000);
  d->keepMix_ = keepMix;
  d->render_ = reinterpret_cast<void (*)(ALCdevice_struct*, void*, int)>(render);
  d->device_ = open(nullptr);
  if (!d->device_) {
    *error = "the OpenAL loopback device could not be opened";
    return nullptr;
  }
  if (!supported(d->device_, d->rate_, ALC_STEREO_SOFT, ALC_FLOAT_SOFT)) {
    *error = "the OpenAL loopback device can't render stereo floats";
    return nullptr;
  }
  const ALCint attributes[] = {ALC_FORMAT_CHANNELS_SOFT,
                               ALC_STEREO_SOFT,
                               ALC_FORMAT_TYPE_SOFT,
                               ALC_FLOAT_SOFT,
                               ALC_FREQUENCY,
                               d->rate_,
                               0};
  if (!d->MakeContext(attributes, error)) return nullptr;
  if (!wavOut.empty()) {
    SF_INFO info{};
    info.samplerate = d->rate_;
    info.channels = 2;
    info.format = SF_FORMAT_WAV | SF_FORMAT_PCM_16;
    d->wav_ = sf_open(wavOut.c_str(), SFM_WRITE, &info);
    if (!d->wav_) {
      *error = "can't write the audio mix to " + wavOut + ": " + sf_strerror(nullptr);
      return nullptr;
    }
    sf_command(d->wav_, SFC_SET_CLIPPING, nullptr, SF_TRUE);
    // The header follows every write, so a run that is killed still leaves
    // a WAV that declares the sound it holds.
    sf_command(d->wav_, SFC_SET_UPDATE_HEADER_AUTO, nullptr, SF_TRUE);
  }
  return d;
}

// Needs device_ to be open. A null attribute list takes the device's defaults; the loopback passes
// its render format.
bool OpenALAudioDevice::MakeContext(const int* attributes, std::string* error) {
  context_ = alcCreateContext(device_, attributes);
  if (!context_) {
    *error = "no OpenAL context could be made on the audio device";
    return false;
  }
  // The extension query and the distance settings below act on the current context, so this must
  // come first.
  MakeCurrent();
  // Distance models are chosen per source (roll-off); without the extension
  // every source uses the inverse model.
  if (alIsExtensionPresent("AL_EXT_source_distance_model")) {
    alEnable(AL_SOURCE_DISTANCE_MODEL);
  } else {
    alDistanceModel(AL_INVERSE_DISTANCE_CLAMPED);
  }
  return true;
}

// Also runs on a half-opened device, so each handle is tested. Sources go before buffers, because
// OpenAL won't delete a buffer still attached to a source, and the context goes before the device
// that it belongs to.
OpenALAudioDevice::~OpenALAudioDevice() {
  if (context_) {
    MakeCurrent();
    for (auto& v : voices_)
      if (v.source) {
        alSourceStop(v.source);
        alDeleteSources(1, &v.source);
      }
    for (auto& [id, b] : buffers_) alDeleteBuffers(1, &b.id);
    alcMakeContextCurrent(nullptr);
    alcDestroyContext(context_);
  }
  if (device_) alcCloseDevice(device_);
  if (wav_) sf_close(wav_);
}

// The al calls have no context argument and act on the current one, so a second device in the
// process would otherwise receive this one's calls.
void OpenALAudioDevice::MakeCurrent() const {
  if (alcGetCurrentContext() != context_) alcMakeContextCurrent(context_);
}

int OpenALAudioDevice::CreateVoice() {
  MakeCurrent();
  ALuint source = 0;
  // Clears an older error, so that the check below sees only the result of alGenSources.
  alGetError();
  alGenSources(1, &source);
  // OpenAL has a limited number of sources. With -1 the audio source goes on by its own clock,
  // unheard.
  if (alGetError() != AL_NO_ERROR || source == 0) return -1;
  // A voice is an index into voices_, so freed slots are refilled and the other indices stay
  // valid.
  for (std::size_t i = 0; i < voices_.size(); ++i)
    if (!voices_[i].used) {
      voices_[i] = Voice{source, true, nullptr};
      return static_cast<int>(i);
    }
  voices_.push_back(Voice{source, true, nullptr});
  return static_cast<int>(voices_.size()) - 1;
}

void OpenALAudioDevice::DestroyVoice(int voice) {
  if (voice < 0 || voice >= static_cast<int>(voices_.size()) || !voices_[voice].used) return;
  MakeCurrent();
  Voice& v = voices_[voice];
  alSourceStop(v.source);
  alDeleteSources(1, &v.source);
  // Resets the slot, which marks it free for CreateVoice and lets go of its clip.
  v = Voice{};
}

// Returns the OpenAL buffer with the clip's samples, uploading them on first use, so voices that
// play one clip share one buffer. The result is 0 when OpenAL can't make or fill the buffer.
unsigned OpenALAudioDevice::BufferFor(const std::shared_ptr<const AudioClip>& clip) {
  auto it = buffers_.find(clip->GetInstanceID());
  // An entry counts only while its clip is alive; otherwise the samples are uploaded anew.
  if (it != buffers_.end() && !it->second.clip.expired()) return it->second.id;
  ALuint id = 0;
  alGetError();
  alGenBuffers(1, &id);
  if (alGetError() != AL_NO_ERROR) return 0;
  const auto& pcm = clip->pcm();
  alBufferData(id, clip->channels() == 2 ? AL_FORMAT_STEREO16 : AL_FORMAT_MONO16, pcm.data(),
               static_cast<ALsizei>(pcm.size() * sizeof(std::int16_t)), clip->frequency());
  if (alGetError() != AL_NO_ERROR) {
    alDeleteBuffers(1, &id);
    return 0;
  }
  // The clip reference here doesn't keep the clip alive; its expiry is what tells SweepBuffers to
  // free the buffer.
  buffers_[clip->GetInstanceID()] = Buffer{id, clip};
  return id;
}

// Sends the full set of settings each time, as a source may change any of them between frames.
// Start and Update both come through here.
void OpenALAudioDevice::Apply(const Voice& v, const AudioVoiceParams& p) {
  const ALuint s = v.source;
  alSourcef(s, AL_GAIN, std::max(0.f, p.volume));
  // OpenAL refuses a pitch of zero or below; the source keeps the time itself.
  alSourcef(s, AL_PITCH, std::clamp(std::abs(p.pitch), 0.01f, 16.f));
  alSourcei(s, AL_LOOPING, p.loop ? AL_TRUE : AL_FALSE);
  if (p.spatialBlend < 0.5f) {
    // Relative to the listener at distance zero, with no distance model, the sound keeps its
    // volume wherever the listener goes.
    alSourcei(s, AL_SOURCE_RELATIVE, AL_TRUE);
    alSource3f(s, AL_POSITION, 0, 0, 0);
    alSourcei(s, AL_DISTANCE_MODEL, AL_NONE);
  } else {
    alSourcei(s, AL_SOURCE_RELATIVE, AL_FALSE);
    // OpenAL is right-handed: our +z forward is its -z.
    alSource3f(s, AL_POSITION, p.position.x, p.position.y, -p.position.z);
    alSourcei(s, AL_DISTANCE_MODEL,
              p.rolloffMode == AudioRolloffMode::Linear ? AL_LINEAR_DISTANCE_CLAMPED
                                                        : AL_INVERSE_DISTANCE_CLAMPED);
    // The floor keeps the reference distance above zero, where the inverse model would have
    // nothing to scale by.
    alSourcef(s, AL_REFERENCE_DISTANCE, std::max(0.01f, p.minDistance));
    // Keeps the far limit from falling below the near one: a minimum of 10 with a maximum of 4
    // gives 10 for both.
    alSourcef(s, AL_MAX_DISTANCE, std::max(p.minDistance, p.maxDistance));
    alSourcef(s, AL_ROLLOFF_FACTOR, 1.f);
  }
}

// Also serves as restart and seek, so the voice may already be playing. It is stopped and emptied
// first, and if no buffer can be had it stays silent and the start isn't counted.
void OpenALAudioDevice::Start(int voice, const std::shared_ptr<const AudioClip>& clip, float offset,
                              const AudioVoiceParams& params) {
  if (voice < 0 || voice >= static_cast<int>(voices_.size()) || !voices_[voice].used || !clip)
    return;
  MakeCurrent();
  Voice& v = voices_[voice];
  alSourceStop(v.source);
  // OpenAL refuses to change the buffer of a playing or paused source, so the stop above must come
  // first.
  alSourcei(v.source, AL_BUFFER, 0);
  ALuint buffer = BufferFor(clip);
  if (!buffer) return;
  // Holding the clip while its buffer is attached keeps SweepBuffers from trying to delete that
  // buffer.
  v.clip = clip;
  alSourcei(v.source, AL_BUFFER, static_cast<ALint>(buffer));
  Apply(v, params);
  // The offset counts within the attached buffer, so it is set after the buffer and before
  // playing.
  alSourcef(v.source, AL_SEC_OFFSET, std::clamp(offset, 0.f, clip->length()));
  alSourcePlay(v.source);
  ++stats_.voicesStarted;
}

void OpenALAudioDevice::Update(int voice, const AudioVoiceParams& params) {
  if (voice < 0 || voice >= static_cast<int>(voices_.size()) || !voices_[voice].used) return;
  MakeCurrent();
  Apply(voices_[voice], params);
}

// OpenAL resumes a paused source from where it was held, so no offset is needed.
void OpenALAudioDevice::Pause(int voice, bool paused) {
  if (voice < 0 || voice >= static_cast<int>(voices_.size()) || !voices_[voice].used) return;
  MakeCurrent();
  if (paused)
    alSourcePause(voices_[voice].source);
  else
    alSourcePlay(voices_[voice].source);
}

void OpenALAudioDevice::Stop(int voice) {
  if (voice < 0 || voice >= static_cast<int>(voices_.size()) || !voices_[voice].used) return;
  MakeCurrent();
  Voice& v = voices_[voice];
  alSourceStop(v.source);
  // The buffer is detached before the clip is let go, so a later sweep can delete it.
  alSourcei(v.source, AL_BUFFER, 0);
  v.clip.reset();
  ++stats_.voicesStopped;
}

void OpenALAudioDevice::Listener(const Vector3& position, const Vector3& forward, const Vector3& up,
                                 float volume) {
  MakeCurrent();
  alListener3f(AL_POSITION, position.x, position.y, -position.z);
  // Position, forward and up all have z negated, matching the positions set in Apply; forward (0,
  // 0, 1) becomes (0, 0, -1). Changing the sign in one place only would swap directions.
  const ALfloat orientation[] = {forward.x, forward.y, -forward.z, up.x, up.y, -up.z};
  alListenerfv(AL_ORIENTATION, orientation);
  alListenerf(AL_GAIN, std::max(0.f, volume));
}

void OpenALAudioDevice::SweepBuffers() {
  // Buffers of clips nobody holds any more; a playing voice holds its clip.
  for (auto it = buffers_.begin(); it != buffers_.end();) {
    if (it->second.clip.expired()) {
      alDeleteBuffers(1, &it->second.id);
      // Erasing invalidates the iterator, so the loop goes on from the one that erase returns.
      it = buffers_.erase(it);
    } else {
      ++it;
    }
  }
}

void OpenALAudioDevice::Suspend(bool on) {
  // A repeated call changes nothing; without this, a second suspend would clear the list of paused
  // sources and they would not resume.
  if (on == suspended()) return;
  if (on) ++stats_.suspends;
  AudioDevice::Suspend(on);
  // A loopback device only mixes when advanced, and frames stop with the app.
  if (loopback_) return;
  MakeCurrent();
  // Pausing the device stops its mixing thread too; without the extension
  // the playing sources are paused one by one and resumed alike.
  if (alcIsExtensionPresent(device_, "ALC_SOFT_pause_device")) {
    auto fn = reinterpret_cast<void (*)(ALCdevice*)>(
        alcGetProcAddress(device_, on ? "alcDevicePauseSOFT" : "alcDeviceResumeSOFT"));
    if (fn) {
      fn(device_);
      return;
    }
  }
  if (on) {
    pausedBySuspend_.clear();
    for (const Voice& v : voices_) {
      if (!v.used) continue;
      ALint state = 0;
      alGetSourcei(v.source, AL_SOURCE_STATE, &state);
      // Sources that the game had already paused are left out of the list, so resuming doesn't
      // start them.
      if (state == AL_PLAYING) {
        alSourcePause(v.source);
        pausedBySuspend_.push_back(v.source);
      }
    }
  } else {
    for (unsigned s : pausedBySuspend_) alSourcePlay(s);
    pausedBySuspend_.clear();
  }
}

// A system device plays by itself, so here it only counts time and sweeps buffers. The loopback
// renders the given time into scratch_ and passes it on to the mix and the WAV file.
void OpenALAudioDevice::Advance(float seconds) {
  stats_.secondsAdvanced += seconds;
  MakeCurrent();
  // Sweeping walks all the buffers, so it is done once in 120 calls.
  if (++advances_ % 120 == 0) SweepBuffers();
  if (!loopback_ || seconds <= 0) return;
  // The fraction of a frame is carried over so that rounding doesn't add up to drift. At 44100,
  // 1/64 second is 689.0625 frames: 689 are rendered and 0.0625 is kept, so the 16th such call
  // renders 690.
  carry_ += static_cast<double>(seconds) * rate_;
  int frames = static_cast<int>(carry_);
  carry_ -= frames;
  if (frames <= 0) return;
  // Two floats per frame, left and right: 689 frames need 1378.
  scratch_.resize(static_cast<std::size_t>(frames) * 2);
  render_(device_, scratch_.data(), frames);
  // Grows for as long as the device runs, which is why keepMix can turn it off.
  if (keepMix_) mix_.insert(mix_.end(), scratch_.begin(), scratch_.end());
  if (wav_) sf_writef_float(wav_, scratch_.data(), frames);
}

}  // namespace engine

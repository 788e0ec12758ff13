/*
 * Turns options into a working audio backend. Open tries the OpenAL one that was asked for, and a
 * failure falls out of the switch to the silent device, so callers get a usable object and needn't
 * check for null. ForCommandLine only builds the options that Open later takes.
 */
#include "engine/audio/AudioDevice.h"

#include "engine/audio/NullAudioDevice.h"
#include "engine/audio/OpenALAudioDevice.h"
#include "engine/core/Debug.h"

namespace engine {

std::unique_ptr<AudioDevice> AudioDevice::Open(const Options& options) {
  std::string error;
  switch (options.kind) {
    case Kind::System:
      if (auto d = OpenALAudioDevice::OpenSystem(options.deviceName, &error)) return d;
      Debug::Log("Audio: " + error + "; sounds play silently");
      break;
    case Kind::Loopback:
      if (auto d = OpenALAudioDevice::OpenLoopback(options.sampleRate, options.wavOut,
                                                   options.keepMix, &error))
        return d;
      Debug::LogError("Audio: " + error + "; sounds play silently");
      break;
    case Kind::Silent:
      break;
  }
  return std::make_unique<NullAudioDevice>();
}

AudioDevice::Options AudioDevice::ForCommandLine(bool headless, const std::string& audioOut) {
  Options o;
  // An output path wins over headless, so a headless run can still record its mix.
  if (!audioOut.empty()) {
    o.kind = Kind::Loopback;
    o.wavOut = audioOut;
    o.keepMix = false;  // a long run streams to the file only
  } else {
    o.kind = headless ? Kind::Silent : Kind::System;
  }
  return o;
}

}  // namespace engine

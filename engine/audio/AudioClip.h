#pragma once
// AudioClip: a sound decoded once into 16-bit PCM in memory (WAV, OGG, FLAC
// and whatever else libsndfile reads). Load caches by file, so every source of
// one file shares one decoded clip. Clips of more than two channels are
// refused.
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Object.h"

namespace engine {

class AudioClip : public Object {
 public:
  /// Decodes a file (under the content folder, or absolute); null with one error line on failure.
  static std::shared_ptr<AudioClip> Load(const std::string& path);
  /// An empty (silent) clip of lengthSamples frames, to be filled with SetData.
  static std::shared_ptr<AudioClip> Create(const std::string& name, int lengthSamples, int channels,
                                           int frequency);

  /// Seconds at pitch 1.
  float length() const;
  /// Frames (one sample per channel each).
  int samples() const { return frames_; }
  int channels() const { return channels_; }
  int frequency() const { return frequency_; }

  /// Writes interleaved floats in [-1, 1] from frame offsetSamples; false when out of range.
  bool SetData(const float* data, int frames, int offsetSamples = 0);
  /// Reads interleaved floats from frame offsetSamples; false when out of range.
  bool GetData(float* data, int frames, int offsetSamples = 0) const;
  /// Interleaved 16-bit samples.
  const std::vector<std::int16_t>& pcm() const { return pcm_; }

  AudioClip(std::string name, int frames, int channels, int frequency);

 private:
  int frames_ = 0;
  int channels_ = 1;
  int frequency_ = 44100;
  std::vector<std::int16_t> pcm_;
};

}  // namespace engine

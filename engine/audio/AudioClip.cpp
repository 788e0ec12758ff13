/*
 * Holds sound as interleaved 16-bit samples and fills it either from a decoded file or from floats
 * supplied by code. Load resolves the path, looks in a mutex-guarded cache, and decodes through
 * libsndfile only on a miss. Create makes a zeroed clip that SetData then fills, and such clips do
 * not enter the cache. Frame counts and offsets are per channel, so buffer positions are
 * multiplied by the channel count.
 */
#include "engine/audio/AudioClip.h"

#include <sndfile.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <map>
#include <mutex>

#include "engine/assets/ContentFile.h"
#include "engine/core/Debug.h"
#include "engine/services/Application.h"

namespace engine {
namespace {

std::mutex cacheMutex;
// Weak pointers let a clip be freed with its last user, after which the next Load decodes it
// again. The map is never destroyed, so it stays usable during static destruction. Hold cacheMutex
// while touching it.
std::map<std::string, std::weak_ptr<AudioClip>>& Cache() {
  static auto* c = new std::map<std::string, std::weak_ptr<AudioClip>>;
  return *c;
}

// Clamping first keeps the result within -32767..32767: 0.5 becomes 16384, and 2.0 becomes 32767
// instead of overflowing.
std::int16_t ToPcm(float v) {
  return static_cast<std::int16_t>(std::lround(std::clamp(v, -1.f, 1.f) * 32767.f));
}

}  // namespace

// pcm_ is sized from the already clamped members, which relies on their being declared before it.
AudioClip::AudioClip(std::string name, int frames, int channels, int frequency)
    : Object(std::move(name)),
      frames_(std::max(0, frames)),
      channels_(std::clamp(channels, 1, 2)),
      frequency_(std::max(1, frequency)),
      pcm_(static_cast<std::size_t>(frames_) * channels_, 0) {}

float AudioClip::length() const {
  return static_cast<float>(frames_) / static_cast<float>(frequency_);
}

std::shared_ptr<AudioClip> AudioClip::Create(const std::string& name, int lengthSamples,
                                             int channels, int frequency) {
  if (lengthSamples < 0 || channels < 1 || channels > 2 || frequency <= 0) {
    Debug::LogError("AudioClip.Create '" + name +
                    "': needs frames >= 0, 1 or 2 channels and a rate");
    return nullptr;
  }
  return std::make_shared<AudioClip>(name, lengthSamples, channels, frequency);
}

bool AudioClip::SetData(const float* data, int frames, int offsetSamples) {
  if (!data || frames < 0 || offsetSamples < 0 || offsetSamples + frames > frames_) return false;
  const std::size_t n = static_cast<std::size_t>(frames) * channels_;
  std::int16_t* out = pcm_.data() + static_cast<std::size_t>(offsetSamples) * channels_;
  for (std::size_t i = 0; i < n; ++i) out[i] = ToPcm(data[i]);
  return true;
}

bool AudioClip::GetData(float* data, int frames, int offsetSamples) const {
  if (!data || frames < 0 || offsetSamples < 0 || offsetSamples + frames > frames_) return false;
  const std::size_t n = static_cast<std::size_t>(frames) * channels_;
  const std::int16_t* in = pcm_.data() + static_cast<std::size_t>(offsetSamples) * channels_;
  // A decoded file may contain -32768, which reads back slightly below -1.
  for (std::size_t i = 0; i < n; ++i) data[i] = static_cast<float>(in[i]) / 32767.f;
  return true;
}

std::shared_ptr<AudioClip> AudioClip::Load(const std::string& path) {
  std::filesystem::path p;
  std::string why;
  if (!ContentFile::Resolve(path, p, why)) {
    Debug::LogError("AudioClip " + path + ": " + why);
    return nullptr;
  }
  std::error_code ec;
  // Different spellings of one path reduce to one key; if that fails, the resolved path serves.
  std::string key = std::filesystem::weakly_canonical(p, ec).string();
  if (ec) key = p.string();
  {
    std::lock_guard lock(cacheMutex);
    if (auto hit = Cache()[key].lock()) return hit;
  }
  SF_INFO info{};
  SNDFILE* f = sf_open(p.string().c_str(), SFM_READ, &info);
  if (!f) {
    Debug::LogError("AudioClip " + path + ": can't decode: " + sf_strerror(nullptr));
    return nullptr;
  }
  // The cap of 1 << 28 frames keeps the later casts to int in range.
  if (info.channels < 1 || info.channels > 2 || info.frames <= 0 || info.samplerate <= 0 ||
      info.frames > (1 << 28)) {
    sf_close(f);
    Debug::LogError("AudioClip " + path + ": expected 1 or 2 channels and some samples, got " +
                    std::to_string(info.channels) + " channels, " + std::to_string(info.frames) +
                    " frames");
    return nullptr;
  }
  auto clip = std::make_shared<AudioClip>(p.stem().string(), static_cast<int>(info.frames),
                                          info.channels, info.samplerate);
  // Counts frames, not single samples, matching the buffer's frames times channels.
  sf_count_t got = sf_readf_short(f, clip->pcm_.data(), info.frames);
  sf_close(f);
  if (got < info.frames) {
    // A truncated file keeps what could be read.
    clip->frames_ = static_cast<int>(std::max<sf_count_t>(0, got));
    clip->pcm_.resize(static_cast<std::size_t>(clip->frames_) * clip->channels_);
    Debug::LogWarning("AudioClip " + path + ": only " + std::to_string(got) + " of " +
                      std::to_string(info.frames) + " frames could be read");
  }
  std::lock_guard lock(cacheMutex);
  Cache()[key] = clip;
  return clip;
}

}  // namespace engine

#pragma once
// VideoPlayer: plays a local video file (FFmpeg) into a Texture2D, which a
// RawImage shows, and its first audio track through an AudioSource.
//
// Prepare() opens the file, decodes the first picture into texture() and the
// whole first audio track into a clip (clips are short adverts: the track is
// capped at kMaxAudioSeconds); isPrepared() is true from then on. Play()
// advances the picture by game time each frame (its update) and plays the
// clip on the target source; Pause() holds both; Stop() rewinds, frees the
// decoder and makes the player unprepared again. A file that cannot be read
// or decoded is one error line, never prepared.
//
// Only local files are opened: a path, or a "file://" URL. Pictures are capped
// at kMaxSide pixels a side.
#include <memory>
#include <string>

#include "engine/core/Component.h"
#include "engine/core/Delegate.h"
#include "engine/core/Object.h"

namespace engine {

class AudioClip;
class AudioSource;
class Texture2D;

enum class VideoSource { VideoClip = 0, Url = 1 };

class VideoPlayer : public Behaviour {
 public:
  static constexpr int kMaxSide = 4096;
  static constexpr float kMaxAudioSeconds = 300;

  VideoPlayer();
  VideoPlayer(const VideoPlayer& o);
  ~VideoPlayer() override;

  VideoSource source = VideoSource::Url;
  bool isLooping = false;
  bool playOnAwake = false;

  const std::string& url() const { return url_; }
  /// Sets the file to play; a prepared player stops first.
  void url(const std::string& u);

  void Prepare();
  bool isPrepared() const { return prepared_; }
  void Play();
  void Pause();
  void Stop();
  bool isPlaying() const { return playing_; }
  /// Seconds into the video.
  double time() const { return time_; }
  /// Pictures shown so far since Prepare.
  long frame() const { return frame_; }
  /// Picture size once prepared.
  int width() const;
  int height() const;

  /// The picture; made by Prepare, null before.
  const std::shared_ptr<Texture2D>& texture() const { return texture_; }
  /// The decoded audio track (null when the file has none).
  const std::shared_ptr<AudioClip>& audioClip() const { return audio_; }

  /// Audio tracks the player sends on (0 or 1: only the first track is played).
  int controlledAudioTrackCount = 1;
  /// Where track 0 plays; null: no sound.
  void SetTargetAudioSource(int track, AudioSource* s);
  AudioSource* GetTargetAudioSource(int track) const;

  /// Called when a video without looping reaches its end.
  Event<void()> loopPointReached;

  void OnEnable() override;
  void OnUpdate() override;
  void OnDisable() override;

  struct Decoder;

 private:
  void Close();
  void Upload();

  std::string url_;
  bool prepared_ = false;
  bool playing_ = false;
  double time_ = 0;
  long frame_ = 0;
  std::shared_ptr<Texture2D> texture_;
  std::shared_ptr<AudioClip> audio_;
  Ref<AudioSource> target_;
  std::unique_ptr<Decoder> decoder_;
};

}  // namespace engine

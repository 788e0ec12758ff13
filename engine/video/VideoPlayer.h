#pragma once
// VideoPlayer: plays a local video file (FFmpeg) into a Texture2D, which a
// RawImage shows, and its first audio track through an AudioSource.
//
// Prepare() starts opening the file on a worker: the first picture and the
// whole first audio track (clips are short adverts: the track is capped at
// kMaxAudioSamples samples, at 48 kHz at most) are decoded there, and a later
// update makes texture() and the clip; isPrepared() is true from then on.
// Play() before that plays once prepared. Playing, each update shows the
// latest picture that is due by game time (decoded ahead by the workers) and
// the clip plays on the target source; Pause() holds both; Stop() rewinds,
// lets the decoder go and makes the player unprepared again. A file that
// cannot be read or decoded is one error line, never prepared; pictures whose
// size is not the one the stream declared are left out (one line).
//
// Only local files are opened: a path, or a "file://" URL. Pictures are capped
// at kMaxSide pixels a side; at most kMaxOpen players hold a decoder at once.
// The update (hence preparing) runs while the player is enabled and active.
#include <cstddef>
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
  /// Decoded sound kept, all channels counted (64 MB as floats).
  static constexpr std::size_t kMaxAudioSamples = 16u * 1024u * 1024u;
  static constexpr int kMaxOpen = 4;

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
  bool Start(bool wantAudio);
  void Poll();
  void ShowDue();
  bool Ended() const;
  void Close();

  std::string url_;
  std::string path_;
  bool prepared_ = false;
  bool open_ = false;
  bool playWhenPrepared_ = false;
  bool restarting_ = false;
  bool reportedRefusal_ = false;
  bool playing_ = false;
  double time_ = 0;
  long frame_ = 0;
  std::shared_ptr<Texture2D> texture_;
  std::shared_ptr<AudioClip> audio_;
  Ref<AudioSource> target_;
  std::shared_ptr<Decoder> decoder_;
};

}  // namespace engine

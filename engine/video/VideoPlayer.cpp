// VideoPlayer on FFmpeg (libavformat, libavcodec, libswscale, libswresample,
// loaded on first use by VideoLibrary).
// Pictures are decoded on the main thread as game time passes: adverts are
// small clips, and decoding in the update keeps picture and game time in step
// without locks. The audio track is decoded whole at Prepare into 16-bit PCM
// at its own rate (mono or stereo) and played by an AudioSource, whose clock
// then runs beside the picture's.
#include "engine/video/VideoPlayer.h"

#include <algorithm>
#include <vector>

#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/Debug.h"
#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/render/Texture2D.h"
#include "engine/video/VideoLibrary.h"

namespace engine {
namespace {

// Every FFmpeg call comes after Prepare has loaded the libraries.
const VideoLibrary& Av() {
  // The result is dereferenced untested and why is dropped, so this may run only once Prepare has
  // seen Get succeed.
  std::string why;
  return *VideoLibrary::Get(why);
}

std::string AvError(int code) {
  char buf[AV_ERROR_MAX_STRING_SIZE] = {0};
  Av().av_strerror(code, buf, sizeof buf);
  return buf;
}

// Only local files: a player pointed at a network URL would fetch outside the
// downloader's limits.
bool LocalPath(const std::string& url, std::string& path) {
  static const std::string kFile = "file://";
  path = url.rfind(kFile, 0) == 0 ? url.substr(kFile.size()) : url;
  if (path.empty() || path.find("://") != std::string::npos) return false;
  // Bytes are read as unsigned so that UTF-8 bytes above 0x7F, negative in a signed char, are not
  // taken for control characters.
  for (unsigned char c : path)
    if (c < 0x20) return false;
  return true;
}

// One opened file with a decoder for one of its streams. Picture and sound each get their own
// Input, so reading the sound to its end uses up no packets the picture needs.
struct Input {
  AVFormatContext* fmt = nullptr;
  AVCodecContext* codec = nullptr;
  int stream = -1;
  // Open may stop partway; both calls accept a pointer to null, so whatever had been made by then
  // is released here.
  ~Input() {
    Av().avcodec_free_context(&codec);
    Av().avformat_close_input(&fmt);
  }
  // Opens path and the best stream of type; the error text on failure.
  std::string Open(const std::string& path, AVMediaType type) {
    int rc = Av().avformat_open_input(&fmt, path.c_str(), nullptr, nullptr);
    if (rc < 0) return AvError(rc);
    if ((rc = Av().avformat_find_stream_info(fmt, nullptr)) < 0) return AvError(rc);
    const AVCodec* dec = nullptr;
    stream = Av().av_find_best_stream(fmt, type, -1, -1, &dec, 0);
    if (stream < 0 || !dec) return type == AVMEDIA_TYPE_VIDEO ? "no video track" : "no audio track";
    codec = Av().avcodec_alloc_context3(dec);
    if (!codec) return "out of memory";
    if ((rc = Av().avcodec_parameters_to_context(codec, fmt->streams[stream]->codecpar)) < 0)
      return AvError(rc);
    if ((rc = Av().avcodec_open2(codec, dec, nullptr)) < 0) return AvError(rc);
    return {};
  }
  // The next decoded frame of the stream; false at the end or on an error.
  bool Next(AVFrame* frame, AVPacket* pkt) {
    for (;;) {
      // The decoder is emptied before it is fed: one packet may give no frame or several, and
      // EAGAIN means it wants more input, so a packet is read only then.
      int rc = Av().avcodec_receive_frame(codec, frame);
      if (rc == 0) return true;
      if (rc == AVERROR_EOF) return false;
      if (rc != AVERROR(EAGAIN)) return false;
      rc = Av().av_read_frame(fmt, pkt);
      if (rc < 0) {
        // A null packet says that no more input comes. The decoder then hands out the frames it
        // still holds and answers AVERROR_EOF, which ends the loop. A read error is handled like
        // the end of the file.
        Av().avcodec_send_packet(codec, nullptr);  // drain
        continue;
      }
      if (pkt->stream_index == stream) Av().avcodec_send_packet(codec, pkt);
      // Packets of other streams hold a reference as well, so it is dropped whether or not the
      // packet was sent.
      Av().av_packet_unref(pkt);
    }
  }
};

}  // namespace

// The state of one opened picture track, kept one picture ahead of the texture: Advance decodes a
// picture and notes when it is due, and Upload converts it and calls Advance for the next. The
// member initialisers already call FFmpeg, so a Decoder can be made only after the library has
// loaded.
struct VideoPlayer::Decoder {
  Input video;
  AVFrame* frame = Av().av_frame_alloc();
  AVPacket* pkt = Av().av_packet_alloc();
  SwsContext* sws = nullptr;
  double timeBase = 0;
  bool pending = false;  // frame holds the next picture
  double pendingPts = 0;
  ~Decoder() {
    Av().sws_freeContext(sws);
    Av().av_frame_free(&frame);
    Av().av_packet_free(&pkt);
  }
  bool Advance() {
    pending = video.Next(frame, pkt);
    if (pending) {
      std::int64_t ts = frame->best_effort_timestamp;
      if (ts == AV_NOPTS_VALUE) ts = frame->pts;
      pendingPts = ts == AV_NOPTS_VALUE ? pendingPts : static_cast<double>(ts) * timeBase;
      // Due times count from the start of the file. With a time base of 1/90000 a timestamp of
      // 135000 is 1.5 s; a start_time of 1400000, in millionths of a second, takes off 1.4 s, so
      // the picture is due at 0.1 s.
      if (video.fmt->start_time != AV_NOPTS_VALUE)
        pendingPts -= static_cast<double>(video.fmt->start_time) / AV_TIME_BASE;
    }
    return pending;
  }
};

namespace {

// Null stands for a missing track, a resampler that cannot be set up and a track without samples
// alike; Prepare then carries on without sound.
std::shared_ptr<AudioClip> DecodeAudio(const std::string& path, const std::string& name) {
  Input in;
  if (!in.Open(path, AVMEDIA_TYPE_AUDIO).empty()) return nullptr;  // no sound is no error
  const int rate = in.codec->sample_rate > 0 ? in.codec->sample_rate : 44100;
  // A track with 6 channels is mixed down to 2 by the resampler, and mono stays mono.
  const int channels = std::clamp(in.codec->ch_layout.nb_channels, 1, 2);
  AVChannelLayout outLayout;
  Av().av_channel_layout_default(&outLayout, channels);
  SwrContext* swr = nullptr;
  if (Av().swr_alloc_set_opts2(&swr, &outLayout, AV_SAMPLE_FMT_S16, rate, &in.codec->ch_layout,
                               in.codec->sample_fmt, in.codec->sample_rate, 0, nullptr) < 0 ||
      Av().swr_init(swr) < 0) {
    Av().swr_free(&swr);
    return nullptr;
  }
  // The cap counts the samples of all channels together: 300 s of stereo at 44100 Hz is 26460000.
  // The loop tests it before each frame, so the last frame may run past it and the resize below
  // trims the excess. As a multiple of channels, the cap cuts between whole frames.
  const std::size_t cap = static_cast<std::size_t>(VideoPlayer::kMaxAudioSeconds * rate) * channels;
  std::vector<std::int16_t> pcm;
  AVFrame* frame = Av().av_frame_alloc();
  AVPacket* pkt = Av().av_packet_alloc();
  while (pcm.size() < cap && in.Next(frame, pkt)) {
    int outCount = Av().swr_get_out_samples(swr, frame->nb_samples);
    std::vector<std::int16_t> buf(static_cast<std::size_t>(std::max(outCount, 0)) * channels);
    auto* out = reinterpret_cast<std::uint8_t*>(buf.data());
    int got =
        Av().swr_convert(swr, &out, outCount,
                         const_cast<const std::uint8_t**>(frame->extended_data), frame->nb_samples);
    // got counts samples per channel, so got * channels values are taken; the rest of buf is spare
    // room from the upper bound asked for above.
    if (got > 0) pcm.insert(pcm.end(), buf.begin(), buf.begin() + got * channels);
  }
  Av().av_frame_free(&frame);
  Av().av_packet_free(&pkt);
  Av().swr_free(&swr);
  if (pcm.empty()) return nullptr;
  pcm.resize(std::min(pcm.size(), cap));
  const int frames = static_cast<int>(pcm.size() / channels);
  auto clip = AudioClip::Create(name, frames, channels, rate);
  std::vector<float> f(pcm.size());
  // -32768 becomes exactly -1, while 32767 stays just below 1.
  for (std::size_t i = 0; i < pcm.size(); ++i) f[i] = pcm[i] / 32768.0f;
  clip->SetData(f.data(), frames, 0);
  return clip;
}

}  // namespace

// Copies the settings, the file and the audio target only. Decoder, texture, clip, playback state
// and the listeners of loopPointReached stay behind, so a copy starts unprepared.
VideoPlayer::VideoPlayer(const VideoPlayer& o)
    : Behaviour(o),
      source(o.source),
      isLooping(o.isLooping),
      playOnAwake(o.playOnAwake),
      controlledAudioTrackCount(o.controlledAudioTrackCount),
      url_(o.url_),
      target_(o.target_) {}

VideoPlayer::VideoPlayer() = default;
// Defined here because the unique_ptr to Decoder needs the complete type to delete it, and the
// header only declares it.
VideoPlayer::~VideoPlayer() = default;

void VideoPlayer::url(const std::string& u) {
  if (u == url_) return;
  Stop();
  url_ = u;
}

// Read from the texture, which Stop leaves in place, so the size of the last prepared video
// remains until another Prepare replaces it.
int VideoPlayer::width() const {
  return texture_ ? texture_->width() : 0;
}
int VideoPlayer::height() const {
  return texture_ ? texture_->height() : 0;
}

void VideoPlayer::SetTargetAudioSource(int track, AudioSource* s) {
  if (track == 0) target_ = Ref<AudioSource>(s);
}

AudioSource* VideoPlayer::GetTargetAudioSource(int track) const {
  return track == 0 ? target_.get() : nullptr;
}

void VideoPlayer::Prepare() {
  if (prepared_) return;
  std::string path;
  if (!LocalPath(url_, path)) {
    Debug::LogError("VideoPlayer: \"" + url_ + "\" is not a local video file");
    return;
  }
  std::string why;
  if (!VideoLibrary::Get(why)) {
    Debug::LogError("VideoPlayer: cannot play \"" + url_ + "\": " + why);
    return;
  }
  // FFmpeg's own chatter would bury our one line per failure.
  static const bool quiet = (Av().av_log_set_level(AV_LOG_QUIET), true);
  (void)quiet;
  auto d = std::make_unique<Decoder>();
  why = d->video.Open(path, AVMEDIA_TYPE_VIDEO);
  // Open can fail before codec exists, hence the null tests.
  const int w = d->video.codec ? d->video.codec->width : 0;
  const int h = d->video.codec ? d->video.codec->height : 0;
  if (why.empty() && (w <= 0 || h <= 0 || w > kMaxSide || h > kMaxSide))
    why = "picture size " + std::to_string(w) + "x" + std::to_string(h) + " out of range";
  if (why.empty()) {
    AVRational tb = d->video.fmt->streams[d->video.stream]->time_base;
    d->timeBase = av_q2d(tb);
    // The first picture has to be decoded before the converter is made, because its pixel format
    // is taken from the frame itself.
    if (!d->Advance()) why = "no picture could be decoded";
  }
  if (why.empty()) {
    d->sws = Av().sws_getContext(w, h, static_cast<AVPixelFormat>(d->frame->format), w, h,
                                 AV_PIX_FMT_RGBA, SWS_BILINEAR, nullptr, nullptr, nullptr);
    if (!d->sws) why = "unsupported picture format";
  }
  if (!why.empty()) {
    Debug::LogError("VideoPlayer: cannot play \"" + url_ + "\": " + why);
    return;
  }
  // Up to here the new decoder lives in d, so each failure above frees it on return and leaves the
  // player unprepared.
  decoder_ = std::move(d);
  // A texture of the right size is used again, so whoever already holds it sees the new pictures,
  // also when a looping video is reopened.
  if (!texture_ || texture_->width() != w || texture_->height() != h)
    texture_ = std::make_shared<Texture2D>(w, h, "VideoTexture");
  time_ = 0;
  frame_ = 0;
  // Puts the first picture into the texture and decodes the second, so frame() is 1 after Prepare.
  // It needs decoder_ and texture_ set and the count reset first.
  Upload();
  audio_ = controlledAudioTrackCount > 0 ? DecodeAudio(path, gameObject()->name()) : nullptr;
  prepared_ = true;
}

void VideoPlayer::Upload() {
  Decoder& d = *decoder_;
  const int w = texture_->width(), h = texture_->height();
  auto& raw = texture_->rawData();
  raw.resize(static_cast<std::size_t>(w) * h * 4);
  // Rows bottom to top: write from the last row up with a negative stride.
  std::uint8_t* dst[1] = {raw.data() + static_cast<std::size_t>(h - 1) * w * 4};
  // For a 4x3 picture the first row goes to byte 32, the next to 16 and the last to 0.
  int stride[1] = {-w * 4};
  Av().sws_scale(d.sws, d.frame->data, d.frame->linesize, 0, h, dst, stride);
  texture_->Apply();
  ++frame_;
  // Advance decodes into the same frame, so it must come after the conversion.
  d.Advance();
}

void VideoPlayer::Play() {
  if (!prepared_) Prepare();
  if (!prepared_ || playing_) return;
  playing_ = true;
  if (AudioSource* s = target_.get(); s && audio_) {
    // A source without this clip gets it and starts at the picture's time. One that already has it
    // was most likely paused, so it is resumed, and started only if that did not set it playing.
    if (s->clip() != audio_) {
      s->clip(audio_);
      s->time(static_cast<float>(time_));
      s->Play();
    } else {
      s->UnPause();
      if (!s->isPlaying()) s->Play();
    }
  }
}

void VideoPlayer::Pause() {
  if (!playing_) return;
  // With the flag down OnUpdate no longer adds to time_, and the decoder stays open, so Play goes
  // on from the same picture.
  playing_ = false;
  if (AudioSource* s = target_.get(); s && s->clip() == audio_) s->Pause();
}

void VideoPlayer::Stop() {
  playing_ = false;
  if (AudioSource* s = target_.get(); s && audio_ && s->clip() == audio_) s->Stop();
  Close();
}

void VideoPlayer::Close() {
  // Texture, clip and picture count are kept, so the last picture can stay on screen after Stop.
  decoder_.reset();
  prepared_ = false;
  time_ = 0;
}

void VideoPlayer::OnEnable() {
  // Runs at each enabling, not just the first; as OnDisable closes the decoder, the video then
  // starts over.
  if (playOnAwake) Play();
}

void VideoPlayer::OnDisable() {
  Stop();
}

void VideoPlayer::OnUpdate() {
  if (!playing_ || !decoder_) return;
  // With pictures every 0.04 s, a first step of 0.1 s uploads those due at 0.04 and 0.08 and
  // leaves the one for 0.12 pending; frame() goes from 1 to 3.
  time_ += Time::deltaTime();
  Decoder& d = *decoder_;
  // Every due picture is converted; adverts are small, and this keeps the count exact.
  while (d.pending && d.pendingPts <= time_) Upload();
  if (!d.pending) {
    if (isLooping) {
      // Looping reopens the file instead of seeking. Close must come first, as Prepare returns at
      // once while prepared_ is set; if the file can no longer be opened, playing_ turns false and
      // no further attempts follow.
      Close();
      Prepare();
      playing_ = prepared_;
      if (AudioSource* s = target_.get(); s && audio_) s->Play();
    } else {
      playing_ = false;
      loopPointReached.Invoke();
    }
  }
}

}  // namespace engine

// VideoPlayer on FFmpeg (libavformat, libavcodec, libswscale, libswresample,
// loaded on first use by VideoLibrary).
//
// Nothing is decoded on the main thread: Prepare hands the opening, the whole
// audio track and the first picture to the "video" worker pool; while it plays,
// the update takes the pictures that are due from a short queue the workers
// keep filled (already converted to RGBA, rows bottom to top) and shows the
// latest of them, a swap of buffers: whatever the clip's time stamps say, a
// frame does one picture's worth of work. One job at a time touches a
// decoder; the job holds it, so a player stopped meanwhile just lets it go.
//
// Decoded frames are never trusted to match what the stream declared: the
// scaler and the resampler are made again whenever a frame's format, layout,
// rate or size differs from what they were made for, and a picture whose size
// is not the stream's is left out (one line per clip).
#include "engine/video/VideoPlayer.h"

#include <algorithm>
#include <atomic>
#include <deque>
#include <mutex>
#include <vector>

#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/Debug.h"
#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/render/Texture2D.h"
#include "engine/services/WorkerPool.h"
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

WorkerPool& Workers() {
  return WorkerPool::Named("video", 2);
}

// Players holding a decoder (preparing or prepared), process-wide.
std::atomic<int> g_open{0};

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

struct Input {
  AVFormatContext* fmt = nullptr;
  AVCodecContext* codec = nullptr;
  int stream = -1;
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
      int rc = Av().avcodec_receive_frame(codec, frame);
      if (rc == 0) return true;
      if (rc == AVERROR_EOF) return false;
      if (rc != AVERROR(EAGAIN)) return false;
      rc = Av().av_read_frame(fmt, pkt);
      if (rc < 0) {
        if (Av().avcodec_send_packet(codec, nullptr) < 0) return false;  // drain
        continue;
      }
      if (pkt->stream_index == stream) Av().avcodec_send_packet(codec, pkt);
      Av().av_packet_unref(pkt);
    }
  }
};

// The audio track as interleaved float samples at outRate, capped at
// VideoPlayer::kMaxAudioSamples samples (all channels counted).
struct Pcm {
  std::vector<float> samples;
  int channels = 0;
  int rate = 0;
};

bool ValidAudioFrame(const AVFrame* f) {
  return f->nb_samples > 0 && f->sample_rate > 0 && f->ch_layout.nb_channels > 0 &&
         f->ch_layout.nb_channels <= AV_NUM_DATA_POINTERS * 8 && f->format >= 0 &&
         f->format < AV_SAMPLE_FMT_NB;
}

void DecodeAudio(const std::string& path, Pcm& out) {
  Input in;
  if (!in.Open(path, AVMEDIA_TYPE_AUDIO).empty()) return;  // no sound is no error
  // Played at the stream's rate within what a phone plays; higher rates are
  // brought down, so a declared rate cannot multiply the memory a second takes.
  const int declared = in.codec->sample_rate > 0 ? in.codec->sample_rate : 44100;
  out.rate = std::clamp(declared, 8000, 48000);
  out.channels = std::clamp(in.codec->ch_layout.nb_channels, 1, 2);
  AVChannelLayout outLayout;
  Av().av_channel_layout_default(&outLayout, out.channels);
  const std::size_t cap = VideoPlayer::kMaxAudioSamples;
  SwrContext* swr = nullptr;
  // What the resampler was made for; a frame that differs gets a new one.
  AVChannelLayout madeLayout{};
  int madeFormat = -1, madeRate = 0;
  AVFrame* frame = Av().av_frame_alloc();
  AVPacket* pkt = Av().av_packet_alloc();
  std::vector<float> buf;
  while (frame && pkt && out.samples.size() < cap && in.Next(frame, pkt)) {
    if (!ValidAudioFrame(frame)) continue;
    if (!swr || frame->format != madeFormat || frame->sample_rate != madeRate ||
        Av().av_channel_layout_compare(&frame->ch_layout, &madeLayout) != 0) {
      Av().swr_free(&swr);
      if (Av().swr_alloc_set_opts2(&swr, &outLayout, AV_SAMPLE_FMT_FLT, out.rate, &frame->ch_layout,
                                   static_cast<AVSampleFormat>(frame->format), frame->sample_rate,
                                   0, nullptr) < 0 ||
          Av().swr_init(swr) < 0) {
        Av().swr_free(&swr);
        madeFormat = -1;
        continue;
      }
      Av().av_channel_layout_uninit(&madeLayout);
      Av().av_channel_layout_copy(&madeLayout, &frame->ch_layout);
      madeFormat = frame->format;
      madeRate = frame->sample_rate;
    }
    const std::size_t left = (cap - out.samples.size()) / out.channels;
    int outCount = std::min<long long>(Av().swr_get_out_samples(swr, frame->nb_samples),
                                       static_cast<long long>(left));
    if (outCount <= 0) break;
    buf.resize(static_cast<std::size_t>(outCount) * out.channels);
    auto* dst = reinterpret_cast<std::uint8_t*>(buf.data());
    int got =
        Av().swr_convert(swr, &dst, outCount,
                         const_cast<const std::uint8_t**>(frame->extended_data), frame->nb_samples);
    if (got > 0)
      out.samples.insert(out.samples.end(), buf.begin(), buf.begin() + got * out.channels);
  }
  Av().av_channel_layout_uninit(&madeLayout);
  Av().av_frame_free(&frame);
  Av().av_packet_free(&pkt);
  Av().swr_free(&swr);
  out.samples.resize(std::min(out.samples.size(), cap));
}

}  // namespace

struct VideoPlayer::Decoder {
  struct Picture {
    double pts = 0;
    std::vector<std::uint8_t> rgba;
  };

  std::string path;
  bool wantAudio = false;

  // Touched by the job in flight only (busy), or by the main thread once done.
  Input video;
  AVFrame* frame = nullptr;
  AVPacket* pkt = nullptr;
  SwsContext* sws = nullptr;
  int swsFormat = -1;
  int width = 0, height = 0;  // as the stream declared
  double timeBase = 0;
  double lastPts = 0;
  std::size_t ahead = 1;  // pictures kept ready

  // Shared: guarded by mutex, or published by busy's release store.
  std::atomic<bool> busy{false};
  std::mutex mutex;
  std::deque<Picture> ready;
  bool ended = false;
  bool refusedSize = false;  // a picture of another size was left out
  int refusedWidth = 0, refusedHeight = 0;
  std::string why;  // Prepare's failure
  Pcm audio;

  ~Decoder() {
    Av().sws_freeContext(sws);
    Av().av_frame_free(&frame);
    Av().av_packet_free(&pkt);
  }

  // The next picture, converted; false at the end of the stream.
  bool DecodeOne(Picture& out) {
    while (video.Next(frame, pkt)) {
      if (frame->width != width || frame->height != height) {
        std::lock_guard lock(mutex);
        if (!refusedSize) {
          refusedWidth = frame->width;
          refusedHeight = frame->height;
        }
        refusedSize = true;
        continue;
      }
      if (!sws || frame->format != swsFormat) {
        Av().sws_freeContext(sws);
        swsFormat = frame->format;
        sws = frame->format < 0
                  ? nullptr
                  : Av().sws_getContext(width, height, static_cast<AVPixelFormat>(frame->format),
                                        width, height, AV_PIX_FMT_RGBA, SWS_BILINEAR, nullptr,
                                        nullptr, nullptr);
        if (!sws) continue;  // a format the scaler cannot read: left out
      }
      std::int64_t ts = frame->best_effort_timestamp;
      if (ts == AV_NOPTS_VALUE) ts = frame->pts;
      if (ts != AV_NOPTS_VALUE) {
        lastPts = static_cast<double>(ts) * timeBase;
        if (video.fmt->start_time != AV_NOPTS_VALUE)
          lastPts -= static_cast<double>(video.fmt->start_time) / AV_TIME_BASE;
      }
      out.pts = lastPts;
      out.rgba.resize(static_cast<std::size_t>(width) * height * 4);
      // Rows bottom to top: write from the last row up with a negative stride.
      std::uint8_t* dst[1] = {out.rgba.data() + static_cast<std::size_t>(height - 1) * width * 4};
      int stride[1] = {-width * 4};
      Av().sws_scale(sws, frame->data, frame->linesize, 0, height, dst, stride);
      return true;
    }
    return false;
  }

  // Fills the queue up to `ahead` pictures (a worker job).
  void Fill() {
    for (;;) {
      {
        std::lock_guard lock(mutex);
        if (ready.size() >= ahead || ended) break;
      }
      Picture p;
      bool got = DecodeOne(p);
      std::lock_guard lock(mutex);
      if (got)
        ready.push_back(std::move(p));
      else
        ended = true;
    }
    busy.store(false, std::memory_order_release);
  }

  // Opens the file, the audio track when asked, the first picture (a worker job).
  void Open() {
    why = video.Open(path, AVMEDIA_TYPE_VIDEO);
    width = video.codec ? video.codec->width : 0;
    height = video.codec ? video.codec->height : 0;
    frame = Av().av_frame_alloc();
    pkt = Av().av_packet_alloc();
    if (why.empty() && (!frame || !pkt)) why = "out of memory";
    if (why.empty() && (width <= 0 || height <= 0 || width > kMaxSide || height > kMaxSide))
      why =
          "picture size " + std::to_string(width) + "x" + std::to_string(height) + " out of range";
    if (why.empty()) {
      timeBase = av_q2d(video.fmt->streams[video.stream]->time_base);
      // Pictures held ready cost at most some 32 MB, and one at least.
      const std::size_t bytes = static_cast<std::size_t>(width) * height * 4;
      ahead = std::clamp<std::size_t>((32u << 20) / bytes, 1, 8);
      Picture first;
      if (!DecodeOne(first)) {
        why = refusedSize ? "its pictures (" + std::to_string(refusedWidth) + "x" +
                                std::to_string(refusedHeight) + ") are not of the size declared (" +
                                std::to_string(width) + "x" + std::to_string(height) + ")"
                          : "no picture could be decoded";
      } else {
        std::lock_guard lock(mutex);
        ready.push_back(std::move(first));
      }
    }
    if (why.empty() && wantAudio) DecodeAudio(path, audio);
    busy.store(false, std::memory_order_release);
  }
};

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
VideoPlayer::~VideoPlayer() {
  Close();
}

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

bool VideoPlayer::Start(bool wantAudio) {
  auto d = std::make_shared<Decoder>();
  d->path = path_;
  d->wantAudio = wantAudio;
  d->busy.store(true);
  if (!Workers().Post([d] { d->Open(); })) {
    Debug::LogError("VideoPlayer: cannot play \"" + url_ + "\": no worker thread");
    return false;
  }
  decoder_ = std::move(d);
  return true;
}

void VideoPlayer::Prepare() {
  if (prepared_ || decoder_) return;
  if (!LocalPath(url_, path_)) {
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
  if (g_open.load() >= kMaxOpen) {
    Debug::LogError("VideoPlayer: cannot play \"" + url_ + "\": " + std::to_string(kMaxOpen) +
                    " videos are open already");
    return;
  }
  if (!Start(controlledAudioTrackCount > 0)) return;
  ++g_open;
  open_ = true;
  reportedRefusal_ = false;
}

void VideoPlayer::Poll() {
  Decoder* d = decoder_.get();
  if (!d || d->busy.load(std::memory_order_acquire) || prepared_ && !restarting_) return;
  // The opening job is done.
  if (!d->why.empty()) {
    Debug::LogError("VideoPlayer: cannot play \"" + url_ + "\": " + d->why);
    Close();
    playing_ = false;
    playWhenPrepared_ = false;
    return;
  }
  const int w = d->width, h = d->height;
  if (!texture_ || texture_->width() != w || texture_->height() != h)
    texture_ = std::make_shared<Texture2D>(w, h, "VideoTexture");
  if (!restarting_) {
    audio_ = nullptr;
    if (!d->audio.samples.empty()) {
      const int frames = static_cast<int>(d->audio.samples.size() / d->audio.channels);
      audio_ = AudioClip::Create(gameObject()->name(), frames, d->audio.channels, d->audio.rate);
      audio_->SetData(d->audio.samples.data(), frames, 0);
    }
    frame_ = 0;
  }
  d->audio = {};
  time_ = 0;
  prepared_ = true;
  if (restarting_) {
    restarting_ = false;
    if (AudioSource* s = target_.get(); s && audio_ && playing_) s->Play();
  }
  ShowDue();
  if (playWhenPrepared_) {
    playWhenPrepared_ = false;
    Play();
  }
}

void VideoPlayer::ShowDue() {
  Decoder& d = *decoder_;
  Decoder::Picture latest;
  bool any = false;
  {
    std::lock_guard lock(d.mutex);
    // The first picture shows at once; later ones when their time has come.
    while (!d.ready.empty() && (frame_ == 0 || d.ready.front().pts <= time_)) {
      latest = std::move(d.ready.front());
      d.ready.pop_front();
      ++frame_;
      any = true;
    }
    if (d.refusedSize && !reportedRefusal_) {
      reportedRefusal_ = true;
      Debug::LogError("VideoPlayer: \"" + url_ + "\": pictures of " +
                      std::to_string(d.refusedWidth) + "x" + std::to_string(d.refusedHeight) +
                      " in a stream declared " + std::to_string(d.width) + "x" +
                      std::to_string(d.height) + " are left out");
    }
  }
  if (any) {
    texture_->rawData().swap(latest.rgba);
    texture_->Apply();
  }
  if (!d.busy.load(std::memory_order_acquire)) {
    bool more;
    {
      std::lock_guard lock(d.mutex);
      more = !d.ended && d.ready.size() < d.ahead;
    }
    if (more) {
      d.busy.store(true);
      auto keep = decoder_;
      if (!Workers().Post([keep] { keep->Fill(); })) d.busy.store(false);
    }
  }
}

bool VideoPlayer::Ended() const {
  Decoder& d = *decoder_;
  if (d.busy.load(std::memory_order_acquire)) return false;
  std::lock_guard lock(d.mutex);
  return d.ended && d.ready.empty();
}

void VideoPlayer::Play() {
  if (!prepared_) {
    Prepare();
    if (decoder_) playWhenPrepared_ = true;
    return;
  }
  if (playing_) return;
  playing_ = true;
  if (AudioSource* s = target_.get(); s && audio_) {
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
  playWhenPrepared_ = false;
  if (!playing_) return;
  playing_ = false;
  if (AudioSource* s = target_.get(); s && s->clip() == audio_) s->Pause();
}

void VideoPlayer::Stop() {
  playing_ = false;
  playWhenPrepared_ = false;
  if (AudioSource* s = target_.get(); s && audio_ && s->clip() == audio_) s->Stop();
  Close();
}

void VideoPlayer::Close() {
  if (open_) --g_open;
  open_ = false;
  decoder_.reset();  // a job in flight holds it until it ends
  prepared_ = false;
  restarting_ = false;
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
  Poll();
  if (!playing_ || !decoder_ || restarting_) return;
  time_ += Time::deltaTime();
  ShowDue();
  if (!Ended()) return;
  if (isLooping) {
    // Opened again for the pictures; the sound track is kept.
    decoder_.reset();
    if (Start(false))
      restarting_ = true;
    else
      Stop();
  } else {
    playing_ = false;
    loopPointReached.Invoke();
  }
}

}  // namespace engine

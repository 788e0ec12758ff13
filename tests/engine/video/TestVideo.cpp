/*
 * Builds short clips through FFmpeg's encoders and muxers, some of them deliberately at odds with
 * what their own track declares. The writers share one order: allocate a muxer, add its streams,
 * open the file, write the header, push frames or hand-made packets, then write the trailer. Out
 * owns the muxer and the codec contexts stored in it, while Encoder owns a context that stands
 * apart, so an early return releases both. Failures travel as text, with an empty string for
 * success.
 */
#include "tests/engine/video/TestVideo.h"

extern "C" {
#include <libavcodec/avcodec.h>
#include <libavformat/avformat.h>
}

#include <algorithm>
#include <cmath>
#include <cstring>
#include <vector>

namespace fablewick::testing {
namespace {

// The streams belong to oc and are freed with it. The file is closed first, because
// avformat_free_context does not close pb. Contexts still null after an early return are accepted
// by avcodec_free_context.
struct Out {
  AVFormatContext* oc = nullptr;
  AVCodecContext* ve = nullptr;
  AVCodecContext* ae = nullptr;
  AVStream* vs = nullptr;
  AVStream* as = nullptr;
  ~Out() {
    avcodec_free_context(&ve);
    avcodec_free_context(&ae);
    if (oc) {
      if (oc->pb) avio_closep(&oc->pb);
      avformat_free_context(oc);
    }
  }
};

// Sends one frame, then collects packets until the encoder wants more input. A null frame starts
// the flush: the loop then empties the encoder, which takes no further frames. False means that
// the send was refused.
bool Drain(Out& o, AVCodecContext* enc, AVStream* st, AVFrame* frame) {
  if (avcodec_send_frame(enc, frame) < 0) return false;
  AVPacket* pkt = av_packet_alloc();
  while (avcodec_receive_packet(enc, pkt) == 0) {
    // The muxer may replace the stream's time base while writing the header, so each packet is
    // converted here. From ticks of 1/12 s to ticks of 1/12288 s, picture 3 goes from 3 to 3072.
    av_packet_rescale_ts(pkt, enc->time_base, st->time_base);
    pkt->stream_index = st->index;
    // The call takes over the packet's data and leaves pkt blank, which lets one packet serve the
    // whole loop.
    av_interleaved_write_frame(o.oc, pkt);
  }
  av_packet_free(&pkt);
  return true;
}

}  // namespace

std::string WriteTestVideo(const std::filesystem::path& file, const TestVideoShape& clip) {
  av_log_set_level(AV_LOG_QUIET);
  Out o;
  const std::string path = file.string();
  if (avformat_alloc_output_context2(&o.oc, nullptr, "mp4", path.c_str()) < 0)
    return "no mp4 muxer";
  const AVCodec* vc = avcodec_find_encoder(AV_CODEC_ID_MPEG4);
  if (!vc) return "no MPEG-4 encoder";
  o.vs = avformat_new_stream(o.oc, nullptr);
  o.ve = avcodec_alloc_context3(vc);
  o.ve->width = clip.width;
  o.ve->height = clip.height;
  o.ve->time_base = {1, clip.fps};
  o.ve->framerate = {clip.fps, 1};
  o.ve->pix_fmt = AV_PIX_FMT_YUV420P;
  o.ve->gop_size = 1;
  o.ve->bit_rate = 800000;
  // Must be set before the encoder is opened: the codec headers are then produced as extradata
  // during opening, and the parameter copy below carries them into the file header.
  if (o.oc->oformat->flags & AVFMT_GLOBALHEADER) o.ve->flags |= AV_CODEC_FLAG_GLOBAL_HEADER;
  if (avcodec_open2(o.ve, vc, nullptr) < 0) return "MPEG-4 encoder did not open";
  avcodec_parameters_from_context(o.vs->codecpar, o.ve);
  o.vs->time_base = o.ve->time_base;
  if (clip.audio) {
    const AVCodec* ac = avcodec_find_encoder(AV_CODEC_ID_AAC);
    if (!ac) return "no AAC encoder";
    o.as = avformat_new_stream(o.oc, nullptr);
    o.ae = avcodec_alloc_context3(ac);
    o.ae->sample_fmt = AV_SAMPLE_FMT_FLTP;
    o.ae->sample_rate = 44100;
    av_channel_layout_default(&o.ae->ch_layout, 1);
    o.ae->bit_rate = 64000;
    o.ae->time_base = {1, 44100};
    if (o.oc->oformat->flags & AVFMT_GLOBALHEADER) o.ae->flags |= AV_CODEC_FLAG_GLOBAL_HEADER;
    if (avcodec_open2(o.ae, ac, nullptr) < 0) return "AAC encoder did not open";
    avcodec_parameters_from_context(o.as->codecpar, o.ae);
    o.as->time_base = o.ae->time_base;
  }
  if (avio_open(&o.oc->pb, path.c_str(), AVIO_FLAG_WRITE) < 0) return "cannot write " + path;
  if (avformat_write_header(o.oc, nullptr) < 0) return "cannot write the header";

  AVFrame* f = av_frame_alloc();
  f->format = AV_PIX_FMT_YUV420P;
  f->width = clip.width;
  f->height = clip.height;
  av_frame_get_buffer(f, 0);
  for (int i = 0; i < clip.frames; ++i) {
    // The encoder may still hold a reference to the previous picture's buffer; without this call,
    // painting the next picture could change it.
    av_frame_make_writable(f);
    const bool red = i < clip.frames / 2;
    for (int y = 0; y < clip.height; ++y) {
      const bool band = y < clip.height / 4;  // top quarter (rows run top down here)
      int Y = band ? 145 : (red ? 81 : 41), U = band ? 54 : (red ? 90 : 240),
          V = band ? 34 : (red ? 240 : 110);
      for (int x = 0; x < clip.width; ++x) f->data[0][y * f->linesize[0] + x] = Y;
      // Chroma planes are half as wide and half as high, so they are filled on even rows only: row
      // 10 writes chroma row 5. Offsets use linesize, since rows may be padded beyond the width.
      if (y % 2 == 0)
        for (int x = 0; x < clip.width / 2; ++x) {
          f->data[1][(y / 2) * f->linesize[1] + x] = U;
          f->data[2][(y / 2) * f->linesize[2] + x] = V;
        }
    }
    f->pts = i;
    Drain(o, o.ve, o.vs, f);
  }
  Drain(o, o.ve, o.vs, nullptr);
  av_frame_free(&f);

  // Sound is encoded after the last picture, yet the tracks still end up interleaved, because
  // av_interleaved_write_frame buffers packets to order them by timestamp.
  if (o.ae) {
    AVFrame* a = av_frame_alloc();
    a->format = AV_SAMPLE_FMT_FLTP;
    a->nb_samples = o.ae->frame_size;
    av_channel_layout_copy(&a->ch_layout, &o.ae->ch_layout);
    a->sample_rate = 44100;
    av_frame_get_buffer(a, 0);
    // The default shape gives 44100 * 12 / 12 = 44100 samples. The loop sends whole frames, so
    // with a frame_size of 1024 it runs 44 times and writes 45056 samples, slightly more than the
    // picture lasts.
    const long total = 44100L * clip.frames / clip.fps;
    for (long done = 0; done < total; done += a->nb_samples) {
      av_frame_make_writable(a);
      auto* s = reinterpret_cast<float*>(a->data[0]);
      for (int k = 0; k < a->nb_samples; ++k)
        s[k] = 0.3f * static_cast<float>(std::sin(2 * M_PI * 440.0 * (done + k) / 44100.0));
      a->pts = done;
      Drain(o, o.ae, o.as, a);
    }
    Drain(o, o.ae, o.as, nullptr);
    av_frame_free(&a);
  }
  if (av_write_trailer(o.oc) < 0) return "cannot write the trailer";
  return "";
}

}  // namespace fablewick::testing

namespace fablewick::testing {
namespace {

struct Encoder {
  AVCodecContext* c = nullptr;
  ~Encoder() { avcodec_free_context(&c); }
};

// Encodes one frame and writes its packets to stream st of oc (time base tb).
void Put(AVFormatContext* oc, AVCodecContext* enc, AVStream* st, AVFrame* f) {
  avcodec_send_frame(enc, f);
  AVPacket* pkt = av_packet_alloc();
  while (avcodec_receive_packet(enc, pkt) == 0) {
    av_packet_rescale_ts(pkt, enc->time_base, st->time_base);
    pkt->stream_index = st->index;
    av_interleaved_write_frame(oc, pkt);
  }
  av_packet_free(&pkt);
}

// Leaves an opened encoder in e, which owns the context even when opening fails. Ticks are tenths
// of a second, so callers number pictures 0, 1, 2 as pts. The flags are merged in before opening,
// when the encoder reads them.
std::string OpenPicture(Encoder& e, AVCodecID id, int w, int h, AVPixelFormat fmt, int flags) {
  const AVCodec* vc = avcodec_find_encoder(id);
  if (!vc) return "no picture encoder";
  e.c = avcodec_alloc_context3(vc);
  e.c->width = w;
  e.c->height = h;
  e.c->time_base = {1, 10};
  e.c->framerate = {10, 1};
  e.c->pix_fmt = fmt;
  e.c->gop_size = 1;
  e.c->bit_rate = 200000;
  e.c->flags |= flags;
  if (avcodec_open2(e.c, vc, nullptr) < 0) return "the picture encoder did not open";
  return "";
}

// Returns a new frame that the caller must free. Shade goes into the luma plane, and chroma stays
// at the neutral 128, which makes the picture grey.
AVFrame* Picture(int w, int h, AVPixelFormat fmt, int shade) {
  AVFrame* f = av_frame_alloc();
  f->format = fmt;
  f->width = w;
  f->height = h;
  av_frame_get_buffer(f, 0);
  for (int y = 0; y < h; ++y) memset(f->data[0] + y * f->linesize[0], shade, w);
  for (int y = 0; y < h / 2; ++y) {
    memset(f->data[1] + y * f->linesize[1], 128, w / 2);
    memset(f->data[2] + y * f->linesize[2], 128, w / 2);
  }
  return f;
}

// MJPEG pictures of the given sizes, in a Matroska file whose track declares
// declaredW x declaredH.
std::string WriteMjpeg(const std::filesystem::path& file, int declaredW, int declaredH,
                       const std::vector<std::pair<int, int>>& sizes) {
  av_log_set_level(AV_LOG_QUIET);
  Out o;
  const std::string path = file.string();
  if (avformat_alloc_output_context2(&o.oc, nullptr, "matroska", path.c_str()) < 0)
    return "no matroska muxer";
  o.vs = avformat_new_stream(o.oc, nullptr);
  // The parameters are filled in by hand instead of copied from an encoder, so the track can
  // declare a size that its pictures do not have.
  o.vs->codecpar->codec_type = AVMEDIA_TYPE_VIDEO;
  o.vs->codecpar->codec_id = AV_CODEC_ID_MJPEG;
  o.vs->codecpar->width = declaredW;
  o.vs->codecpar->height = declaredH;
  o.vs->time_base = {1, 10};
  if (avio_open(&o.oc->pb, path.c_str(), AVIO_FLAG_WRITE) < 0) return "cannot write " + path;
  if (avformat_write_header(o.oc, nullptr) < 0) return "cannot write the header";
  int pts = 0;
  for (auto [w, h] : sizes) {
    // An encoder's size is fixed once it is opened, so each picture gets its own. The timestamps
    // come from pts, which runs on across the encoders.
    Encoder e;
    if (auto why = OpenPicture(e, AV_CODEC_ID_MJPEG, w, h, AV_PIX_FMT_YUVJ420P, 0); !why.empty())
      return why;
    AVFrame* f = Picture(w, h, AV_PIX_FMT_YUVJ420P, 60 + 20 * pts);
    f->pts = pts;
    Put(o.oc, e.c, o.vs, f);
    av_frame_free(&f);
    ++pts;
  }
  if (av_write_trailer(o.oc) < 0) return "cannot write the trailer";
  return "";
}

// Opens the file, writes the header and `pictures` grey 16x16 pictures.
std::string StartWithPictures(Out& o, const std::string& path, Encoder& pic, int pictures) {
  // Every stream must already be added to o, since writing the header fixes the tracks. The final
  // null frame flushes pic, so it cannot encode more pictures afterwards.
  if (avio_open(&o.oc->pb, path.c_str(), AVIO_FLAG_WRITE) < 0) return "cannot write " + path;
  if (avformat_write_header(o.oc, nullptr) < 0) return "cannot write the header";
  for (int i = 0; i < pictures; ++i) {
    AVFrame* f = Picture(16, 16, AV_PIX_FMT_YUV420P, 80);
    f->pts = i;
    Put(o.oc, pic.c, o.vs, f);
    av_frame_free(&f);
  }
  Put(o.oc, pic.c, o.vs, nullptr);
  return "";
}

}  // namespace

std::string WriteShrinkingClip(const std::filesystem::path& file) {
  // The first two pictures match the declared track; the last three, from 0.2 s on, do not.
  return WriteMjpeg(file, 1024, 32, {{1024, 32}, {1024, 32}, {16, 16}, {16, 16}, {16, 16}});
}

std::string WriteChannelSwitchClip(const std::filesystem::path& file) {
  av_log_set_level(AV_LOG_QUIET);
  Out o;
  const std::string path = file.string();
  if (avformat_alloc_output_context2(&o.oc, nullptr, "mpegts", path.c_str()) < 0)
    return "no mpegts muxer";
  Encoder pic;
  if (auto why = OpenPicture(pic, AV_CODEC_ID_MPEG4, 16, 16, AV_PIX_FMT_YUV420P, 0); !why.empty())
    return why;
  o.vs = avformat_new_stream(o.oc, nullptr);
  avcodec_parameters_from_context(o.vs->codecpar, pic.c);
  o.vs->time_base = {1, 90000};
  const AVCodec* ac = avcodec_find_encoder(AV_CODEC_ID_MP2);
  if (!ac) return "no MP2 encoder";
  Encoder sound[2];
  for (int k = 0; k < 2; ++k) {
    sound[k].c = avcodec_alloc_context3(ac);
    sound[k].c->sample_fmt = AV_SAMPLE_FMT_S16;
    sound[k].c->sample_rate = 44100;
    av_channel_layout_default(&sound[k].c->ch_layout, k == 0 ? 2 : 1);
    sound[k].c->bit_rate = 64000;
    sound[k].c->time_base = {1, 44100};
    if (avcodec_open2(sound[k].c, ac, nullptr) < 0) return "the MP2 encoder did not open";
  }
  o.as = avformat_new_stream(o.oc, nullptr);
  avcodec_parameters_from_context(o.as->codecpar, sound[0].c);  // declared stereo
  o.as->time_base = {1, 90000};
  if (auto why = StartWithPictures(o, path, pic, 4); !why.empty()) return why;
  // Counts samples across both encoders, so timestamps keep rising at the switch. With MP2 frames
  // of 1152 samples, the six stereo frames end at 6912, and the mono ones start there.
  long at = 0;
  for (int k = 0; k < 2; ++k) {
    AVFrame* a = av_frame_alloc();
    a->format = AV_SAMPLE_FMT_S16;
    a->nb_samples = sound[k].c->frame_size;
    av_channel_layout_copy(&a->ch_layout, &sound[k].c->ch_layout);
    a->sample_rate = 44100;
    av_frame_get_buffer(a, 0);
    for (int n = 0; n < 6; ++n) {
      av_frame_make_writable(a);
      auto* s = reinterpret_cast<std::int16_t*>(a->data[0]);
      for (int j = 0; j < a->nb_samples * a->ch_layout.nb_channels; ++j)
        s[j] = static_cast<std::int16_t>(8000 * std::sin(0.05 * (at + j)));
      a->pts = at;
      at += a->nb_samples;
      // Both encoders write into the one declared track.
      Put(o.oc, sound[k].c, o.as, a);
    }
    // Flushing before the next pass puts any stereo packets still held ahead of the mono ones.
    Put(o.oc, sound[k].c, o.as, nullptr);
    av_frame_free(&a);
  }
  if (av_write_trailer(o.oc) < 0) return "cannot write the trailer";
  return "";
}

std::string WriteFastSoundClip(const std::filesystem::path& file, int rate, float seconds) {
  av_log_set_level(AV_LOG_QUIET);
  Out o;
  const std::string path = file.string();
  if (avformat_alloc_output_context2(&o.oc, nullptr, "matroska", path.c_str()) < 0)
    return "no matroska muxer";
  Encoder pic;
  if (auto why = OpenPicture(pic, AV_CODEC_ID_MPEG4, 16, 16, AV_PIX_FMT_YUV420P,
                             AV_CODEC_FLAG_GLOBAL_HEADER);
      !why.empty())
    return why;
  o.vs = avformat_new_stream(o.oc, nullptr);
  avcodec_parameters_from_context(o.vs->codecpar, pic.c);
  o.vs->time_base = {1, 1000};
  o.as = avformat_new_stream(o.oc, nullptr);
  o.as->codecpar->codec_type = AVMEDIA_TYPE_AUDIO;
  o.as->codecpar->codec_id = AV_CODEC_ID_PCM_S16LE;
  o.as->codecpar->sample_rate = rate;
  o.as->codecpar->format = AV_SAMPLE_FMT_S16;
  av_channel_layout_default(&o.as->codecpar->ch_layout, 2);
  o.as->time_base = {1, rate};
  if (auto why = StartWithPictures(o, path, pic, 2); !why.empty()) return why;
  // PCM needs no encoder, so packets are built by hand from the sample count. At rate 48000 and
  // 0.5 seconds, total is 24000: five chunks of 4096 and a last one of 3520. A total of zero
  // writes no sound packets.
  const long total = static_cast<long>(rate * seconds);
  const int chunk = 4096;
  for (long at = 0; at < total; at += chunk) {
    const int n = static_cast<int>(std::min<long>(chunk, total - at));
    AVPacket* pkt = av_packet_alloc();
    // Two channels of two bytes each make four bytes per sample frame.
    av_new_packet(pkt, n * 4);
    auto* s16 = reinterpret_cast<std::int16_t*>(pkt->data);
    for (int k = 0; k < n * 2; ++k) s16[k] = static_cast<std::int16_t>((at * 2 + k) % 2000);
    pkt->pts = pkt->dts = at;
    pkt->duration = n;
    pkt->stream_index = o.as->index;
    // The time base set above may have been replaced by the header call. If the stream now ticks
    // in milliseconds, sample 4096 at rate 48000 becomes 85.
    av_packet_rescale_ts(pkt, AVRational{1, rate}, o.as->time_base);
    av_interleaved_write_frame(o.oc, pkt);
    av_packet_free(&pkt);
  }
  if (av_write_trailer(o.oc) < 0) return "cannot write the trailer";
  return "";
}

}  // namespace fablewick::testing

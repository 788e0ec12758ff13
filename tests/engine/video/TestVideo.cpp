/*
 * Encodes a generated picture and tone into an MP4 through FFmpeg. The order is fixed by the
 * library: streams and encoders are set up first, then the file is opened and the header written,
 * then frames go through Drain, and the trailer comes last. An Out object owns the contexts
 * throughout, so an early return with a message still releases them.
 */
#include "tests/engine/video/TestVideo.h"

extern "C" {
#include <libavcodec/avcodec.h>
#include <libavformat/avformat.h>
}

#include <cmath>

namespace fablewick::testing {
namespace {

// The streams belong to the format context and are freed with it, so the destructor leaves them
// alone. The file is closed before that context goes, because the handle is stored inside it.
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

// Sends one frame and writes whatever packets are ready, which may be none, as encoders can hold
// frames back. A null frame flushes what is left, and after that the encoder takes no more.
bool Drain(Out& o, AVCodecContext* enc, AVStream* st, AVFrame* frame) {
  if (avcodec_send_frame(enc, frame) < 0) return false;
  AVPacket* pkt = av_packet_alloc();
  while (avcodec_receive_packet(enc, pkt) == 0) {
    // Writing the header may change the stream's time base, so timestamps are converted here from
    // the encoder's units.
    av_packet_rescale_ts(pkt, enc->time_base, st->time_base);
    pkt->stream_index = st->index;
    // This call takes over the packet's data and leaves it blank, so the same packet can be filled
    // again.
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
  // Every picture becomes a key frame, so none depends on an earlier one.
  o.ve->gop_size = 1;
  o.ve->bit_rate = 800000;
  // MP4 keeps codec headers once for the file, and the encoder must know this before it is opened.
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
    // The encoder may still hold the last frame's buffer; this makes a private copy when it does.
    av_frame_make_writable(f);
    const bool red = i < clip.frames / 2;
    for (int y = 0; y < clip.height; ++y) {
      const bool band = y < clip.height / 4;  // top quarter (rows run top down here)
      // The band wins over the half: with 48 rows, rows 0 to 11 are green in all frames.
      int Y = band ? 145 : (red ? 81 : 41), U = band ? 54 : (red ? 90 : 240),
          V = band ? 34 : (red ? 240 : 110);
      for (int x = 0; x < clip.width; ++x) f->data[0][y * f->linesize[0] + x] = Y;
      // Colour planes have half the width and height, so they are filled once per two rows.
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

  if (o.ae) {
    AVFrame* a = av_frame_alloc();
    a->format = AV_SAMPLE_FMT_FLTP;
    // The frame size is known only once the encoder is open.
    a->nb_samples = o.ae->frame_size;
    av_channel_layout_copy(&a->ch_layout, &o.ae->ch_layout);
    a->sample_rate = 44100;
    av_frame_get_buffer(a, 0);
    const long total = 44100L * clip.frames / clip.fps;
    // Only whole frames are sent, so the tone may run slightly long: 44100 samples in frames of
    // 1024 take 44 frames, or 45056 samples.
    for (long done = 0; done < total; done += a->nb_samples) {
      av_frame_make_writable(a);
      auto* s = reinterpret_cast<float*>(a->data[0]);
      // The phase counts from the start of the clip, so the tone has no jump between frames.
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

#pragma once
// VideoLibrary: the FFmpeg functions the video player calls, loaded from the
// shared libraries the first time a video is prepared. Linked into the game,
// FFmpeg and its dependencies (some 120 libraries) were loaded and relocated
// at every start for a feature most sessions never use.
#include <string>

extern "C" {
#include <libavcodec/avcodec.h>
#include <libavformat/avformat.h>
#include <libavutil/imgutils.h>
#include <libavutil/opt.h>
#include <libswresample/swresample.h>
#include <libswscale/swscale.h>
}

#define FABLEWICK_VIDEO_FUNCTIONS(X) \
  X(av_channel_layout_compare)       \
  X(av_channel_layout_copy)          \
  X(av_channel_layout_default)       \
  X(av_channel_layout_uninit)        \
  X(av_find_best_stream)             \
  X(av_frame_alloc)                  \
  X(av_frame_free)                   \
  X(av_log_set_level)                \
  X(av_packet_alloc)                 \
  X(av_packet_free)                  \
  X(av_packet_unref)                 \
  X(av_read_frame)                   \
  X(av_strerror)                     \
  X(avcodec_alloc_context3)          \
  X(avcodec_free_context)            \
  X(avcodec_open2)                   \
  X(avcodec_parameters_to_context)   \
  X(avcodec_receive_frame)           \
  X(avcodec_send_packet)             \
  X(avformat_close_input)            \
  X(avformat_find_stream_info)       \
  X(avformat_open_input)             \
  X(swr_alloc_set_opts2)             \
  X(swr_convert)                     \
  X(swr_free)                        \
  X(swr_get_out_samples)             \
  X(swr_init)                        \
  X(sws_freeContext)                 \
  X(sws_getContext)                  \
  X(sws_scale)

namespace engine {

class VideoLibrary {
 public:
  /// The functions, loaded by the first call; null with why set when the
  /// libraries or one of the functions cannot be found (every call answers the same).
  static const VideoLibrary* Get(std::string& why);

#define FABLEWICK_VIDEO_MEMBER(name) decltype(&::name) name = nullptr;
  FABLEWICK_VIDEO_FUNCTIONS(FABLEWICK_VIDEO_MEMBER)
#undef FABLEWICK_VIDEO_MEMBER
};

}  // namespace engine

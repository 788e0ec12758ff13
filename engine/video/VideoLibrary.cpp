/*
 * Opens the FFmpeg shared libraries at run time and looks up each listed function by name, filling
 * a table of typed pointers that Get hands out. It is all or nothing: one missing library or
 * function leaves the table null and the reason in why, so callers test the table once and not
 * each pointer.
 */
#include "engine/video/VideoLibrary.h"

#include <memory>

#include "engine/platform/SharedLibraries.h"

namespace engine {

namespace {

// AV_STRINGIFY expands its argument before quoting it, so avutil with a major version of 59 gives
// "libavutil.so.59".
#define FABLEWICK_SONAME(lib, major) "lib" #lib ".so." AV_STRINGIFY(major)

using Loaded = LoadedLibrary<VideoLibrary>;

Loaded LoadAll() {
  // The sonames of the headers built against; dependencies first.
  Loaded out;
  SharedLibraries libs;
  if (!libs.Open({FABLEWICK_SONAME(avutil, LIBAVUTIL_VERSION_MAJOR),
                  FABLEWICK_SONAME(swresample, LIBSWRESAMPLE_VERSION_MAJOR),
                  FABLEWICK_SONAME(swscale, LIBSWSCALE_VERSION_MAJOR),
                  FABLEWICK_SONAME(avcodec, LIBAVCODEC_VERSION_MAJOR),
                  FABLEWICK_SONAME(avformat, LIBAVFORMAT_VERSION_MAJOR)},
                 "video libraries", out.why))
    return out;
  auto lib = std::make_unique<VideoLibrary>();
#define FABLEWICK_VIDEO_FIND(name)                                   \
  lib->name = reinterpret_cast<decltype(&::name)>(libs.Find(#name)); \
  if (!lib->name) {                                                  \
    out.why = "the video libraries have no function " #name;         \
    return out;                                                      \
  }
  FABLEWICK_VIDEO_FUNCTIONS(FABLEWICK_VIDEO_FIND)
#undef FABLEWICK_VIDEO_FIND
  out.library = std::move(lib);
  return out;
}

}  // namespace

const VideoLibrary* VideoLibrary::Get(std::string& why) {
  return LoadOnce(&LoadAll, why);
}

}  // namespace engine

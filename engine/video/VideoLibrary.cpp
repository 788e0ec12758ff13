#include "engine/video/VideoLibrary.h"

#include <dlfcn.h>

#include <memory>
#include <vector>

namespace engine {

namespace {

#define FABLEWICK_SONAME(lib, major) "lib" #lib ".so." AV_STRINGIFY(major)

struct Loaded {
  std::unique_ptr<VideoLibrary> library;
  std::string why;
};

Loaded LoadAll() {
  // The sonames of the headers built against; dependencies first.
  static const char* const kNames[] = {FABLEWICK_SONAME(avutil, LIBAVUTIL_VERSION_MAJOR),
                                       FABLEWICK_SONAME(swresample, LIBSWRESAMPLE_VERSION_MAJOR),
                                       FABLEWICK_SONAME(swscale, LIBSWSCALE_VERSION_MAJOR),
                                       FABLEWICK_SONAME(avcodec, LIBAVCODEC_VERSION_MAJOR),
                                       FABLEWICK_SONAME(avformat, LIBAVFORMAT_VERSION_MAJOR)};
  Loaded out;
  std::vector<void*> handles;
  for (const char* name : kNames) {
    void* h = dlopen(name, RTLD_NOW | RTLD_LOCAL);
    if (!h) {
      const char* e = dlerror();
      out.why = std::string("the video libraries cannot be loaded (") + (e ? e : name) + ")";
      return out;
    }
    handles.push_back(h);  // kept for the life of the process
  }
  auto find = [&handles](const char* symbol) -> void* {
    for (void* h : handles)
      if (void* p = dlsym(h, symbol)) return p;
    return nullptr;
  };
  auto lib = std::make_unique<VideoLibrary>();
#define FABLEWICK_VIDEO_FIND(name)                              \
  lib->name = reinterpret_cast<decltype(&::name)>(find(#name)); \
  if (!lib->name) {                                             \
    out.why = "the video libraries have no function " #name;    \
    return out;                                                 \
  }
  FABLEWICK_VIDEO_FUNCTIONS(FABLEWICK_VIDEO_FIND)
#undef FABLEWICK_VIDEO_FIND
  out.library = std::move(lib);
  return out;
}

}  // namespace

const VideoLibrary* VideoLibrary::Get(std::string& why) {
  static const Loaded loaded = LoadAll();
  if (!loaded.library) why = loaded.why;
  return loaded.library.get();
}

}  // namespace engine

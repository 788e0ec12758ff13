#pragma once
// SdlPlatform: the platform on SDL2, either a resizable high-DPI window with a
// GL 3.3 core (or GLES 3.0) context, or offscreen through SDL's "offscreen"
// video driver (EGL without a display server; Mesa's software GL on machines
// without a GPU) for tests and --headless.
#include <memory>
#include <string>

#include "engine/platform/Platform.h"

namespace engine {

class SdlPlatform : public Platform {
 public:
  struct Options {
    std::string title = "Fablewick";
    int width = 1280;
    int height = 720;
    bool headless = false;
    bool gles = false;
  };

  explicit SdlPlatform(const Options& options);
  ~SdlPlatform() override;
  SdlPlatform(const SdlPlatform&) = delete;
  SdlPlatform& operator=(const SdlPlatform&) = delete;

  /// One offscreen context per process and profile, made on first use and kept
  /// (test worlds share it: making a context costs tens of milliseconds).
  static SdlPlatform* SharedOffscreen(bool gles = false);
  /// Closes the shared contexts, once nothing draws with them any more (a test
  /// program's end, before exit). The driver then frees what its last frames
  /// still held and stops its threads, so the leak checker sees a clean exit.
  static void ReleaseSharedOffscreen();

  bool ok() const override { return context_ != nullptr; }
  bool headless() const override { return options_.headless; }
  bool gles() const override { return options_.gles; }
  void MakeCurrent() override;
  void PollEvents(const EventSink& sink) override;
  void Present() override;
  void WaitForEvent(int timeoutMs) override;
  void KeepScreenOn(bool on) override;
  int drawableWidth() const override;
  int drawableHeight() const override;
  float dpi() const override { return dpi_; }

 private:
  Options options_;
  void* window_ = nullptr;   // SDL_Window
  void* context_ = nullptr;  // SDL_GLContext
  int width_ = 0, height_ = 0;
  float dpi_ = 96.0f;
  bool started_ = false;
  bool minimised_ = false;
};

}  // namespace engine

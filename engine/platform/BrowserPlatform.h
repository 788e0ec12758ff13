#pragma once
// BrowserPlatform: the platform in a web page (the WebAssembly build). The
// page's canvas with a WebGL 2 context (the renderer's GLES 3.0 path), its
// touches, mouse and keys, its size and its visibility.
//
// The canvas fills the window; its drawable is the window's CSS size times
// the device pixel ratio, capped at kMaxPixelRatio and at kMaxPixels (the
// frame's cost grows with the pixels, and a phone's 3x screen would triple
// it for little a child can see). Resizes and rotations follow at the next
// PollEvents.
//
// Touches are fingers as on a phone: each new touch takes the lowest finger
// id not held (0, 1, ...), several at once; the mouse is the mouse, which the
// game treats as finger 0. The page being hidden is the app going to the
// background, handed over at once (the page may be frozen or closed before
// the next frame), and shown again the foreground.
#include <vector>

#include "engine/platform/Platform.h"

namespace engine {

class BrowserPlatform : public Platform {
 public:
  static constexpr double kMaxPixelRatio = 2.0;
  static constexpr double kMaxPixels = 2560.0 * 1440.0;

  /// canvas: the CSS selector of the page's canvas.
  explicit BrowserPlatform(const char* canvas = "#canvas");
  ~BrowserPlatform() override;
  BrowserPlatform(const BrowserPlatform&) = delete;
  BrowserPlatform& operator=(const BrowserPlatform&) = delete;

  bool ok() const override { return context_ > 0; }
  bool headless() const override { return false; }
  bool gles() const override { return true; }
  void MakeCurrent() override;
  void PollEvents(const EventSink& sink) override;
  void Present() override {}  // the browser shows the frame when the callback returns
  int drawableWidth() const override { return width_; }
  int drawableHeight() const override { return height_; }
  float dpi() const override { return dpi_; }

  // The page's event handlers (C callbacks) feed these.
  void Touch(int kind, long identifier, double x, double y);
  void Mouse(int kind, int button, double x, double y);
  void Key(const char* code, bool down);
  void Visibility(bool hidden);
  void SizeChanged() { sizeDirty_ = true; }

 private:
  void FollowSize();
  Vector2 ToDrawable(double cssX, double cssY);

  const char* canvas_;
  int context_ = 0;  // EMSCRIPTEN_WEBGL_CONTEXT_HANDLE
  int width_ = 1, height_ = 1;
  double cssWidth_ = 1, cssHeight_ = 1;
  float dpi_ = 96.0f;
  bool sizeDirty_ = true;
  bool hidden_ = false;
  std::vector<InputState::Event> pending_;
  std::vector<long> fingers_;  // browser touch identifier by finger id; -1 free
};

}  // namespace engine

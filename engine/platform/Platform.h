#pragma once
// Platform: the window (or offscreen surface), its GL context and its events.
// Events become engine::Input events through the sink given to PollEvents,
// in pixels with the origin at the bottom-left of the drawable.
#include <functional>

#include "engine/input/Input.h"

namespace engine {

class Platform {
 public:
  using EventSink = std::function<void(const InputState::Event&)>;
  virtual ~Platform() = default;

  /// False when the window or context could not be made (one error line said why).
  virtual bool ok() const = 0;
  virtual bool headless() const = 0;
  virtual bool gles() const = 0;
  /// Makes this platform's GL context current on the calling thread.
  virtual void MakeCurrent() = 0;
  /// Translates pending events; input events go to sink. Sets quitRequested
  /// on a window close, and resized when the drawable size changed.
  virtual void PollEvents(const EventSink& sink) = 0;
  /// Shows the drawn frame.
  virtual void Present() = 0;
  virtual int drawableWidth() const = 0;
  virtual int drawableHeight() const = 0;
  virtual float dpi() const { return 96.0f; }

  bool quitRequested() const { return quitRequested_; }
  /// True once after each size change (cleared by reading).
  bool TakeResized() {
    bool r = resized_;
    resized_ = false;
    return r;
  }

 protected:
  bool quitRequested_ = false;
  bool resized_ = false;
};

}  // namespace engine

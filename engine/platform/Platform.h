#pragma once
// Platform: the window (or offscreen surface), its GL context and its events.
// Events become engine::Input events through the sink given to PollEvents,
// in pixels with the origin at the bottom-left of the drawable.
#include <functional>
#include <utility>
#include <vector>

#include "engine/core/Input.h"

namespace engine {

class Platform {
 public:
  using EventSink = std::function<void(const InputState::Event&)>;
  /// The app's life on a phone (SDL's application events; on the desktop a
  /// window minimised and restored).
  enum class AppEvent { EnterBackground, EnterForeground, LowMemory };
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
  /// Sleeps until an event is pending or timeoutMs passed (the app in the
  /// background spends no CPU); the event stays queued for PollEvents.
  virtual void WaitForEvent(int timeoutMs) { (void)timeoutMs; }
  /// Keeps the screen from dimming and locking, or lets it again.
  virtual void KeepScreenOn(bool on) { (void)on; }
  virtual int drawableWidth() const = 0;
  virtual int drawableHeight() const = 0;
  virtual float dpi() const { return 96.0f; }

  /// Where application events cannot wait for the next PollEvents (a page
  /// about to be hidden may be frozen first), the platform hands them to this
  /// handler at once instead of queueing them. Empty: queued.
  void appEventHandler(std::function<void(AppEvent)> handler) {
    appEventHandler_ = std::move(handler);
  }

  bool quitRequested() const { return quitRequested_; }
  /// The application events seen by PollEvents since the last call, in order.
  std::vector<AppEvent> TakeAppEvents() { return std::exchange(appEvents_, {}); }
  /// True once after each size change (cleared by reading).
  bool TakeResized() {
    bool r = resized_;
    resized_ = false;
    return r;
  }

 protected:
  bool quitRequested_ = false;
  bool resized_ = false;
  std::vector<AppEvent> appEvents_;
  std::function<void(AppEvent)> appEventHandler_;

  /// Hands a to the handler now, or queues it for TakeAppEvents.
  void Deliver(AppEvent a) {
    if (appEventHandler_)
      appEventHandler_(a);
    else
      appEvents_.push_back(a);
  }
};

}  // namespace engine

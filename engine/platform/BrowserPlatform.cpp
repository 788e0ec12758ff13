// Browser platform backend (emscripten's HTML5 API).
//
// Serves: the WebAssembly build in a page (tools/web, web/). Limitations: one
// canvas; events are read from the page's handlers, which run between frames
// on the one thread there is. Touch positions come in CSS pixels relative to
// the canvas and are scaled to drawable pixels with the origin at the
// bottom-left, as on every platform. Touch handlers prevent the browser's
// own use of the touch (scrolling, zooming, the mouse events it makes up), so
// a finger is never seen twice. Escape is the "Cancel" key.
#include "engine/platform/BrowserPlatform.h"

#include <emscripten.h>
#include <emscripten/html5.h>

#include <algorithm>
#include <cmath>
#include <cstring>

#include "engine/core/Debug.h"

namespace engine {
namespace {

enum { kBegan, kMoved, kEnded, kCanceled };

EM_BOOL OnTouch(int type, const EmscriptenTouchEvent* e, void* user) {
  auto* p = static_cast<BrowserPlatform*>(user);
  const int kind = type == EMSCRIPTEN_EVENT_TOUCHSTART  ? kBegan
                   : type == EMSCRIPTEN_EVENT_TOUCHMOVE ? kMoved
                   : type == EMSCRIPTEN_EVENT_TOUCHEND  ? kEnded
                                                        : kCanceled;
  for (int i = 0; i < e->numTouches; ++i) {
    const EmscriptenTouchPoint& t = e->touches[i];
    if (t.isChanged) p->Touch(kind, t.identifier, t.targetX, t.targetY);
  }
  return EM_TRUE;
}

EM_BOOL OnMouse(int type, const EmscriptenMouseEvent* e, void* user) {
  auto* p = static_cast<BrowserPlatform*>(user);
  const int kind = type == EMSCRIPTEN_EVENT_MOUSEDOWN ? kBegan
                   : type == EMSCRIPTEN_EVENT_MOUSEUP ? kEnded
                                                      : kMoved;
  p->Mouse(kind, e->button, e->targetX, e->targetY);
  return type != EMSCRIPTEN_EVENT_MOUSEMOVE;
}

EM_BOOL OnKey(int type, const EmscriptenKeyboardEvent* e, void* user) {
  static_cast<BrowserPlatform*>(user)->Key(e->code, type == EMSCRIPTEN_EVENT_KEYDOWN);
  return EM_FALSE;  // the browser keeps its own keys (reload, zoom, tabs)
}

EM_BOOL OnVisibility(int, const EmscriptenVisibilityChangeEvent* e, void* user) {
  static_cast<BrowserPlatform*>(user)->Visibility(e->hidden);
  return EM_FALSE;
}

EM_BOOL OnResize(int, const EmscriptenUiEvent*, void* user) {
  static_cast<BrowserPlatform*>(user)->SizeChanged();
  return EM_FALSE;
}

// Keys by their DOM code ("KeyA", "Digit1", "ArrowUp").
KeyCode MapCode(const char* c) {
  if (!std::strcmp(c, "Escape") || !std::strcmp(c, "BrowserBack")) return KeyCode::Escape;
  if (!std::strncmp(c, "Key", 3) && c[3] >= 'A' && c[3] <= 'Z' && !c[4])
    return static_cast<KeyCode>('a' + (c[3] - 'A'));
  if (!std::strncmp(c, "Digit", 5) && c[5] >= '0' && c[5] <= '9' && !c[6])
    return static_cast<KeyCode>(c[5]);
  if (c[0] == 'F' && c[1] >= '1' && c[1] <= '9') {
    int n = std::atoi(c + 1);
    if (n >= 1 && n <= 12) return static_cast<KeyCode>(static_cast<int>(KeyCode::F1) + n - 1);
  }
  struct Named {
    const char* code;
    KeyCode key;
  };
  static const Named kNamed[] = {
      {"Space", static_cast<KeyCode>(' ')},      {"Enter", static_cast<KeyCode>('\r')},
      {"Backspace", static_cast<KeyCode>('\b')}, {"Tab", static_cast<KeyCode>('\t')},
      {"Delete", static_cast<KeyCode>(127)},     {"ArrowUp", KeyCode::UpArrow},
      {"ArrowDown", KeyCode::DownArrow},         {"ArrowLeft", KeyCode::LeftArrow},
      {"ArrowRight", KeyCode::RightArrow},       {"ShiftLeft", KeyCode::LeftShift},
      {"ShiftRight", KeyCode::RightShift},       {"ControlLeft", KeyCode::LeftControl},
      {"ControlRight", KeyCode::RightControl},
  };
  for (const Named& n : kNamed)
    if (!std::strcmp(c, n.code)) return n.key;
  return KeyCode::None;
}

}  // namespace

BrowserPlatform::BrowserPlatform(const char* canvas) : canvas_(canvas) {
  EmscriptenWebGLContextAttributes a;
  emscripten_webgl_init_context_attributes(&a);
  a.majorVersion = 2;
  a.minorVersion = 0;
  // The renderer draws into its own multisampled target and copies it here.
  a.alpha = EM_FALSE;
  a.depth = EM_FALSE;
  a.stencil = EM_FALSE;
  a.antialias = EM_FALSE;
  a.powerPreference = EM_WEBGL_POWER_PREFERENCE_DEFAULT;
  a.failIfMajorPerformanceCaveat = EM_FALSE;
  const EMSCRIPTEN_WEBGL_CONTEXT_HANDLE c = emscripten_webgl_create_context(canvas_, &a);
  if (c <= 0) {
    Debug::LogError("Platform: this browser gave no WebGL 2 context");
    return;
  }
  context_ = static_cast<int>(c);
  emscripten_webgl_make_context_current(c);
  FollowSize();
  sizeDirty_ = false;
  emscripten_set_touchstart_callback(canvas_, this, EM_TRUE, OnTouch);
  emscripten_set_touchmove_callback(canvas_, this, EM_TRUE, OnTouch);
  emscripten_set_touchend_callback(canvas_, this, EM_TRUE, OnTouch);
  emscripten_set_touchcancel_callback(canvas_, this, EM_TRUE, OnTouch);
  emscripten_set_mousedown_callback(canvas_, this, EM_TRUE, OnMouse);
  emscripten_set_mouseup_callback(EMSCRIPTEN_EVENT_TARGET_DOCUMENT, this, EM_TRUE, OnMouse);
  emscripten_set_mousemove_callback(canvas_, this, EM_TRUE, OnMouse);
  emscripten_set_keydown_callback(EMSCRIPTEN_EVENT_TARGET_WINDOW, this, EM_TRUE, OnKey);
  emscripten_set_keyup_callback(EMSCRIPTEN_EVENT_TARGET_WINDOW, this, EM_TRUE, OnKey);
  emscripten_set_visibilitychange_callback(this, EM_TRUE, OnVisibility);
  emscripten_set_resize_callback(EMSCRIPTEN_EVENT_TARGET_WINDOW, this, EM_TRUE, OnResize);
  emscripten_set_orientationchange_callback(
      this, EM_TRUE, [](int, const EmscriptenOrientationChangeEvent*, void* user) -> EM_BOOL {
        static_cast<BrowserPlatform*>(user)->SizeChanged();
        return EM_FALSE;
      });
}

BrowserPlatform::~BrowserPlatform() {
  emscripten_html5_remove_all_event_listeners();
  if (context_ > 0) emscripten_webgl_destroy_context(context_);
}

void BrowserPlatform::MakeCurrent() {
  if (context_ > 0) emscripten_webgl_make_context_current(context_);
}

void BrowserPlatform::FollowSize() {
  double w = 0, h = 0;
  emscripten_get_element_css_size(canvas_, &w, &h);
  if (w < 1 || h < 1) {
    w = 1;
    h = 1;
  }
  double ratio = std::min(emscripten_get_device_pixel_ratio(), kMaxPixelRatio);
  ratio = std::max(ratio, 1.0);
  if (w * h * ratio * ratio > kMaxPixels) ratio = std::sqrt(kMaxPixels / (w * h));
  const int pw = std::max(1, static_cast<int>(std::lround(w * ratio)));
  const int ph = std::max(1, static_cast<int>(std::lround(h * ratio)));
  cssWidth_ = w;
  cssHeight_ = h;
  // 96 CSS pixels are an inch; a phone's browser keeps that within reason.
  dpi_ = static_cast<float>(96.0 * emscripten_get_device_pixel_ratio());
  if (pw != width_ || ph != height_) {
    width_ = pw;
    height_ = ph;
    emscripten_set_canvas_element_size(canvas_, pw, ph);
    resized_ = true;
  }
}

Vector2 BrowserPlatform::ToDrawable(double x, double y) {
  // The page may have been resized (or turned) since the last frame, before
  // its resize event: the position is scaled by the size it was given in.
  FollowSize();
  const double sx = width_ / cssWidth_, sy = height_ / cssHeight_;
  return Vector2(static_cast<float>(x * sx), static_cast<float>((cssHeight_ - y) * sy));
}

void BrowserPlatform::Touch(int kind, long identifier, double x, double y) {
  InputState::Event ev{};
  ev.kind = InputState::Event::TouchEv;
  auto held = std::find(fingers_.begin(), fingers_.end(), identifier);
  if (kind == kBegan) {
    if (held == fingers_.end()) {
      held = std::find(fingers_.begin(), fingers_.end(), -1L);
      if (held == fingers_.end()) held = fingers_.insert(fingers_.end(), -1L);
      *held = identifier;
    }
    ev.phase = TouchPhase::Began;
  } else {
    if (held == fingers_.end()) return;  // began before the game was listening
    ev.phase = kind == kMoved   ? TouchPhase::Moved
               : kind == kEnded ? TouchPhase::Ended
                                : TouchPhase::Canceled;
  }
  ev.id = static_cast<int>(held - fingers_.begin());
  ev.position = ToDrawable(x, y);
  if (kind == kEnded || kind == kCanceled) *held = -1;
  pending_.push_back(ev);
}

void BrowserPlatform::Mouse(int kind, int button, double x, double y) {
  InputState::Event ev{};
  ev.position = ToDrawable(x, y);
  if (kind == kMoved) {
    ev.kind = InputState::Event::MouseMove;
  } else {
    // DOM buttons: 0 left, 1 middle, 2 right.
    const int b = button == 0 ? 0 : button == 2 ? 1 : button == 1 ? 2 : -1;
    if (b < 0) return;
    ev.kind = InputState::Event::MouseButton;
    ev.id = b;
    ev.down = kind == kBegan;
  }
  pending_.push_back(ev);
}

void BrowserPlatform::Key(const char* code, bool down) {
  const KeyCode k = MapCode(code);
  if (k == KeyCode::None) return;
  InputState::Event ev{};
  ev.kind = InputState::Event::Key;
  ev.id = static_cast<int>(k);
  ev.down = down;
  pending_.push_back(ev);
}

void BrowserPlatform::Visibility(bool hidden) {
  if (hidden == hidden_) return;
  hidden_ = hidden;
  Deliver(hidden ? AppEvent::EnterBackground : AppEvent::EnterForeground);
}

void BrowserPlatform::PollEvents(const EventSink& sink) {
  // Every frame: a changed pixel ratio (zoom, another screen) sends no resize event.
  sizeDirty_ = false;
  FollowSize();
  // Taken first: a handler the sink sets off must not grow the list under us.
  std::vector<InputState::Event> events;
  events.swap(pending_);
  for (const InputState::Event& ev : events) sink(ev);
}

}  // namespace engine

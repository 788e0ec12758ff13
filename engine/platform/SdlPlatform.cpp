// SDL2 platform backend.
//
// Serves: desktop windows (X11/Wayland through SDL) and headless runs
// through SDL's "offscreen" driver (EGL, surfaceless; Mesa llvmpipe without a
// GPU). With no DISPLAY SDL picks offscreen by itself.
// Limitations: one window; the GL context is used from the main thread only;
// headless runs get no events except what is injected or replayed.
// Configuration: Options (size, GL or GLES, headless). Touch positions come
// normalised from SDL and are scaled to drawable pixels; mouse positions are
// scaled from window points to drawable pixels (high-DPI screens); both get
// the origin at the bottom-left. Mouse events SDL synthesises from touches
// are dropped, so a finger is never seen twice. Escape and the Android back
// key are the "Cancel" key (KeyCode::Escape).
// The app's life: SDL's application events (background, foreground, low
// memory) become Platform::AppEvents; on the desktop a minimised window is the
// background and its restoring the foreground. On Android SDL is told not to
// block inside its event pump while paused, so the game sees the background
// event at once (to save) and then sleeps in WaitForEvent itself. The screen
// saver is allowed unless KeepScreenOn asks otherwise (SDL would turn it off
// for the whole run).
#include "engine/platform/SdlPlatform.h"

#include <SDL.h>

#include "engine/core/Debug.h"

namespace engine {
namespace {

KeyCode MapKey(SDL_Keycode k) {
  if (k == SDLK_AC_BACK || k == SDLK_ESCAPE) return KeyCode::Escape;
  if ((k >= SDLK_a && k <= SDLK_z) || (k >= SDLK_0 && k <= SDLK_9) || k == SDLK_SPACE ||
      k == SDLK_RETURN || k == SDLK_BACKSPACE || k == SDLK_TAB || k == SDLK_DELETE)
    return static_cast<KeyCode>(k);
  switch (k) {
    case SDLK_UP:
      return KeyCode::UpArrow;
    case SDLK_DOWN:
      return KeyCode::DownArrow;
    case SDLK_LEFT:
      return KeyCode::LeftArrow;
    case SDLK_RIGHT:
      return KeyCode::RightArrow;
    case SDLK_LSHIFT:
      return KeyCode::LeftShift;
    case SDLK_RSHIFT:
      return KeyCode::RightShift;
    case SDLK_LCTRL:
      return KeyCode::LeftControl;
    case SDLK_RCTRL:
      return KeyCode::RightControl;
    default:
      break;
  }
  if (k >= SDLK_F1 && k <= SDLK_F12)
    return static_cast<KeyCode>(static_cast<int>(KeyCode::F1) + (k - SDLK_F1));
  return KeyCode::None;
}

int videoUsers = 0;

}  // namespace

SdlPlatform::SdlPlatform(const Options& o) : options_(o) {
  if (o.headless) SDL_SetHint(SDL_HINT_VIDEODRIVER, "offscreen");
  SDL_SetHint(SDL_HINT_TOUCH_MOUSE_EVENTS, "0");
  SDL_SetHint(SDL_HINT_MOUSE_TOUCH_EVENTS, "0");
  SDL_SetHint(SDL_HINT_VIDEO_ALLOW_SCREENSAVER, "1");
  SDL_SetHint(SDL_HINT_ANDROID_BLOCK_ON_PAUSE, "0");
  if (SDL_InitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS) != 0) {
    Debug::LogError(std::string("Platform: SDL video could not start: ") + SDL_GetError());
    return;
  }
  ++videoUsers;
  started_ = true;
  SDL_GL_ResetAttributes();
  if (o.gles) {
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_ES);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 0);
  } else {
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_CORE);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 3);
  }
  // The renderer draws into its own (multisampled) framebuffer and copies it
  // to the window, so the window needs no depth or samples of its own.
  SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
  SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 0);
  SDL_GL_SetAttribute(SDL_GL_STENCIL_SIZE, 0);
  Uint32 flags = SDL_WINDOW_OPENGL | SDL_WINDOW_ALLOW_HIGHDPI;
  flags |= o.headless ? SDL_WINDOW_HIDDEN : SDL_WINDOW_RESIZABLE;
  SDL_Window* w = SDL_CreateWindow(o.title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED,
                                   o.width, o.height, flags);
  if (!w) {
    Debug::LogError(std::string("Platform: the window could not be made: ") + SDL_GetError());
    return;
  }
  window_ = w;
  SDL_GLContext c = SDL_GL_CreateContext(w);
  if (!c) {
    Debug::LogError(std::string("Platform: no ") + (o.gles ? "GLES 3.0" : "GL 3.3 core") +
                    " context: " + SDL_GetError());
    return;
  }
  context_ = c;
  SDL_GL_MakeCurrent(w, c);
  SDL_GL_SetSwapInterval(0);  // the main loop paces frames itself
  width_ = o.width;
  height_ = o.height;
  float ddpi = 0;
  if (!o.headless &&
      SDL_GetDisplayDPI(SDL_GetWindowDisplayIndex(w), &ddpi, nullptr, nullptr) == 0 && ddpi > 0)
    dpi_ = ddpi;
}

SdlPlatform::~SdlPlatform() {
  if (context_) SDL_GL_DeleteContext(static_cast<SDL_GLContext>(context_));
  if (window_) SDL_DestroyWindow(static_cast<SDL_Window*>(window_));
  if (started_ && --videoUsers == 0) SDL_QuitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS);
}

namespace {
// Plain static storage: never destroyed by exit, and still a root for leak
// checkers.
SdlPlatform* sharedOffscreen[2] = {nullptr, nullptr};
}  // namespace

SdlPlatform* SdlPlatform::SharedOffscreen(bool gles) {
  SdlPlatform*& p = sharedOffscreen[gles ? 1 : 0];
  if (!p) {
    Options o;
    o.headless = true;
    o.gles = gles;
    o.width = 64;
    o.height = 64;
    o.title = "Fablewick (offscreen)";
    // Not closed by a static destructor: tearing down EGL during exit races
    // Mesa's own exit handlers. ReleaseSharedOffscreen closes it before.
    p = new SdlPlatform(o);
  }
  return p;
}

void SdlPlatform::ReleaseSharedOffscreen() {
  for (SdlPlatform*& p : sharedOffscreen) {
    delete p;
    p = nullptr;
  }
}

void SdlPlatform::MakeCurrent() {
  if (context_)
    SDL_GL_MakeCurrent(static_cast<SDL_Window*>(window_), static_cast<SDL_GLContext>(context_));
}

int SdlPlatform::drawableWidth() const {
  if (!window_ || options_.headless) return width_;
  int w = 0, h = 0;
  SDL_GL_GetDrawableSize(static_cast<SDL_Window*>(window_), &w, &h);
  return w > 0 ? w : width_;
}

int SdlPlatform::drawableHeight() const {
  if (!window_ || options_.headless) return height_;
  int w = 0, h = 0;
  SDL_GL_GetDrawableSize(static_cast<SDL_Window*>(window_), &w, &h);
  return h > 0 ? h : height_;
}

void SdlPlatform::PollEvents(const EventSink& sink) {
  if (!window_) return;
  auto* win = static_cast<SDL_Window*>(window_);
  int ww = 1, wh = 1;
  SDL_GetWindowSize(win, &ww, &wh);
  const float dw = static_cast<float>(drawableWidth()), dh = static_cast<float>(drawableHeight());
  const float sx = dw / std::max(1, ww), sy = dh / std::max(1, wh);
  auto mouse = [&](int x, int y) { return Vector2(x * sx, dh - y * sy); };
  SDL_Event e;
  while (SDL_PollEvent(&e)) {
    InputState::Event ev{};
    switch (e.type) {
      case SDL_QUIT:
      case SDL_APP_TERMINATING:
        quitRequested_ = true;
        break;
      case SDL_APP_WILLENTERBACKGROUND:
      case SDL_APP_DIDENTERBACKGROUND:
        appEvents_.push_back(AppEvent::EnterBackground);
        break;
      case SDL_APP_DIDENTERFOREGROUND:
        appEvents_.push_back(AppEvent::EnterForeground);
        break;
      case SDL_APP_LOWMEMORY:
        appEvents_.push_back(AppEvent::LowMemory);
        break;
      case SDL_WINDOWEVENT:
        if (e.window.event == SDL_WINDOWEVENT_SIZE_CHANGED) resized_ = true;
        if (e.window.event == SDL_WINDOWEVENT_MINIMIZED) {
          minimised_ = true;
          appEvents_.push_back(AppEvent::EnterBackground);
        } else if (minimised_ && (e.window.event == SDL_WINDOWEVENT_RESTORED ||
                                  e.window.event == SDL_WINDOWEVENT_MAXIMIZED)) {
          minimised_ = false;
          appEvents_.push_back(AppEvent::EnterForeground);
        }
        break;
      case SDL_FINGERDOWN:
      case SDL_FINGERMOTION:
      case SDL_FINGERUP:
        ev.kind = InputState::Event::TouchEv;
        // Finger ids from SDL can be large; the low bits stay unique per touch.
        ev.id = static_cast<int>(e.tfinger.fingerId & 0x7fffffff);
        ev.phase = e.type == SDL_FINGERDOWN ? TouchPhase::Began
                   : e.type == SDL_FINGERUP ? TouchPhase::Ended
                                            : TouchPhase::Moved;
        ev.position = {e.tfinger.x * dw, (1.0f - e.tfinger.y) * dh};
        sink(ev);
        break;
      case SDL_MOUSEMOTION:
        if (e.motion.which == SDL_TOUCH_MOUSEID) break;
        ev.kind = InputState::Event::MouseMove;
        ev.position = mouse(e.motion.x, e.motion.y);
        sink(ev);
        break;
      case SDL_MOUSEBUTTONDOWN:
      case SDL_MOUSEBUTTONUP: {
        if (e.button.which == SDL_TOUCH_MOUSEID) break;
        int b = e.button.button == SDL_BUTTON_LEFT     ? 0
                : e.button.button == SDL_BUTTON_RIGHT  ? 1
                : e.button.button == SDL_BUTTON_MIDDLE ? 2
                                                       : -1;
        if (b < 0) break;
        ev.kind = InputState::Event::MouseButton;
        ev.id = b;
        ev.down = e.type == SDL_MOUSEBUTTONDOWN;
        ev.position = mouse(e.button.x, e.button.y);
        sink(ev);
        break;
      }
      case SDL_KEYDOWN:
      case SDL_KEYUP: {
        if (e.key.repeat) break;
        KeyCode k = MapKey(e.key.keysym.sym);
        if (k == KeyCode::None) break;
        ev.kind = InputState::Event::Key;
        ev.id = static_cast<int>(k);
        ev.down = e.type == SDL_KEYDOWN;
        sink(ev);
        break;
      }
      default:
        break;
    }
  }
}

void SdlPlatform::WaitForEvent(int timeoutMs) {
  if (started_) SDL_WaitEventTimeout(nullptr, timeoutMs);
}

void SdlPlatform::KeepScreenOn(bool on) {
  if (!started_) return;
  if (on)
    SDL_DisableScreenSaver();
  else
    SDL_EnableScreenSaver();
}

void SdlPlatform::Present() {
  if (window_ && !options_.headless) SDL_GL_SwapWindow(static_cast<SDL_Window*>(window_));
}

}  // namespace engine

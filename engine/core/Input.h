#pragma once
// Input for the current frame: touches, the mouse, keys and named buttons.
// A platform backend (or a test) queues events with the Push* calls at any
// time; the engine applies them at the start of each frame. Positions are
// pixels with the origin at the bottom-left of the screen.
//
// A press and a release of the same finger, button or key in one frame are
// spread over two frames, so every press is seen for a frame before its release.
#include <deque>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "engine/math/Math.h"

namespace engine {

enum class TouchPhase { Began = 0, Moved = 1, Stationary = 2, Ended = 3, Canceled = 4 };

struct Touch {
  int fingerId = 0;
  TouchPhase phase = TouchPhase::Began;
  Vector2 position{0};
  Vector2 deltaPosition{0};
  int tapCount = 1;
};

enum class KeyCode {
  None = 0,
  Backspace = 8,
  Tab = 9,
  Return = 13,
  Escape = 27,
  Space = 32,
  Alpha0 = 48,
  Alpha1,
  Alpha2,
  Alpha3,
  Alpha4,
  Alpha5,
  Alpha6,
  Alpha7,
  Alpha8,
  Alpha9,
  A = 97,
  B,
  C,
  D,
  E,
  F,
  G,
  H,
  I,
  J,
  K,
  L,
  M,
  N,
  O,
  P,
  Q,
  R,
  S,
  T,
  U,
  V,
  W,
  X,
  Y,
  Z,
  Delete = 127,
  UpArrow = 273,
  DownArrow,
  RightArrow,
  LeftArrow,
  F1 = 282,
  F2,
  F3,
  F4,
  F5,
  F6,
  F7,
  F8,
  F9,
  F10,
  F11,
  F12,
  LeftShift = 304,
  RightShift = 303,
  LeftControl = 306,
  RightControl = 305,
  Mouse0 = 323,
  Mouse1,
  Mouse2,
};

/// Key names as scripts write them, in any letter case: "escape", "space", "a",
/// "1", "up", "f5", "left shift". None for a name that is no key.
KeyCode KeyCodeFromName(std::string_view name);

class Input {
 public:
  // Reading (any time during a frame).
  static const std::vector<Touch>& touches();
  static int touchCount();
  static Touch GetTouch(int index);
  static bool touchSupported();
  static Vector2 mousePosition();
  static bool mousePresent();
  static bool GetMouseButtonDown(int button);
  static bool GetMouseButton(int button);
  static bool GetMouseButtonUp(int button);
  static bool GetKeyDown(KeyCode k);
  static bool GetKey(KeyCode k);
  static bool GetKeyUp(KeyCode k);
  static bool GetKeyDown(std::string_view name);
  static bool GetKey(std::string_view name);
  static bool GetKeyUp(std::string_view name);
  /// Named virtual buttons: "Cancel" is Escape (and the phone's back key).
  static bool GetButtonDown(std::string_view name);
  static bool GetButton(std::string_view name);
  static bool GetButtonUp(std::string_view name);

  // Feeding (platform backend, tests). Applied at the start of the next frame.
  static void PushTouch(int fingerId, TouchPhase phase, Vector2 position);
  static void PushMouseMove(Vector2 position);
  static void PushMouseButton(int button, bool down, Vector2 position);
  static void PushKey(KeyCode k, bool down);
  static void touchSupported(bool on);
};

/// The state behind Input; one per engine.
class InputState {
 public:
  struct Event {
    enum Kind { TouchEv, MouseMove, MouseButton, Key } kind;
    int id = 0;  // finger, button or key code
    TouchPhase phase = TouchPhase::Began;
    bool down = false;
    Vector2 position{0};
  };

  void Push(const Event& e) { queue_.push_back(e); }
  /// Turns queued events into this frame's state.
  void BeginFrame();
  void Clear();

  std::vector<Touch> touches;
  Vector2 mousePosition{0};
  bool mousePresent = true;
  bool touchSupported = true;
  bool mouseHeld[3] = {false, false, false};
  bool mouseDown[3] = {false, false, false};
  bool mouseUp[3] = {false, false, false};
  std::vector<int> keysHeld, keysDown, keysUp;
  /// Key names asked for that name no key (each reported once).
  std::set<std::string, std::less<>> unknownKeyNames;

 private:
  std::deque<Event> queue_;
};

}  // namespace engine

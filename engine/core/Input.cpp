/*
 * Turns raw input events into per-frame state that game code polls. The Push calls only append to
 * the current engine's queue; InputState::BeginFrame then ends last frame's edges, applies the
 * queue in order and holds back what must wait a frame. The getters read the result, so a pushed
 * event shows up there only after BeginFrame has applied it.
 */
#include "engine/core/Input.h"

#include <algorithm>
#include <cctype>
#include <map>

#include "engine/core/Debug.h"
#include "engine/core/Engine.h"

namespace engine {
namespace {

// Looked up on each call, not cached, so the static Input methods follow whichever engine Current
// returns.
InputState& S() {
  return Engine::Current().input();
}

bool Has(const std::vector<int>& v, int k) {
  return std::find(v.begin(), v.end(), k) != v.end();
}

// An authored key name that names no key is a content fault: say so once per
// name, as it is asked every frame, and read it as a key never pressed.
KeyCode NamedKey(std::string_view name) {
  KeyCode k = KeyCodeFromName(name);
  // The insert doubles as the test: second is true only when the name was not in the set yet. The
  // set keeps the spelling as given, so "Foo" and "foo" are reported separately.
  if (k == KeyCode::None && S().unknownKeyNames.emplace(name).second)
    Debug::LogError("Input error: unknown key name \"" + std::string(name) + "\"");
  return k;
}

}  // namespace

KeyCode KeyCodeFromName(std::string_view raw) {
  std::string name(raw);
  // tolower is undefined for negative char values, hence the cast for bytes above 127.
  for (auto& c : name) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  static const std::map<std::string, KeyCode> named = {
      {"escape", KeyCode::Escape},          {"space", KeyCode::Space},
      {"return", KeyCode::Return},          {"enter", KeyCode::Return},
      {"backspace", KeyCode::Backspace},    {"tab", KeyCode::Tab},
      {"delete", KeyCode::Delete},          {"up", KeyCode::UpArrow},
      {"down", KeyCode::DownArrow},         {"left", KeyCode::LeftArrow},
      {"right", KeyCode::RightArrow},       {"left shift", KeyCode::LeftShift},
      {"right shift", KeyCode::RightShift}, {"left ctrl", KeyCode::LeftControl},
      {"right ctrl", KeyCode::RightControl}};
  if (auto it = named.find(name); it != named.end()) return it->second;
  if (name.size() == 1) {
    char c = name[0];
    // Letter codes are consecutive from A = 97, so "C" is lowered to 'c' and gives 97 + 2 = 99.
    if (c >= 'a' && c <= 'z') return static_cast<KeyCode>(static_cast<int>(KeyCode::A) + (c - 'a'));
    if (c >= '0' && c <= '9')
      return static_cast<KeyCode>(static_cast<int>(KeyCode::Alpha0) + (c - '0'));
  }
  // A lone "f" has already returned as a letter. "f5" gives 282 + 5 - 1 = 286, while for "fire"
  // atoi returns 0 and the name falls through to None.
  if (name.size() >= 2 && name[0] == 'f') {
    int n = std::atoi(name.c_str() + 1);
    if (n >= 1 && n <= 12) return static_cast<KeyCode>(static_cast<int>(KeyCode::F1) + n - 1);
  }
  return KeyCode::None;
}

// Held keys and buttons are dropped without an Up edge, and a release arriving afterwards finds
// nothing held and is ignored. The mouse position, the support flags and unknownKeyNames keep
// their values.
void InputState::Clear() {
  queue_.clear();
  touches.clear();
  for (int i = 0; i < 3; ++i) mouseHeld[i] = mouseDown[i] = mouseUp[i] = false;
  keysHeld.clear();
  keysDown.clear();
  keysUp.clear();
}

// Run once per frame, before input is read: a second call would wipe the Down and Up edges before
// anyone saw them.
void InputState::BeginFrame() {
  // Fingers that ended last frame go; the rest are stationary until moved.
  std::erase_if(touches, [](const Touch& t) {
    return t.phase == TouchPhase::Ended || t.phase == TouchPhase::Canceled;
  });
  for (auto& t : touches) {
    t.phase = TouchPhase::Stationary;
    t.deltaPosition = Vector2(0);
  }
  for (int i = 0; i < 3; ++i) mouseDown[i] = mouseUp[i] = false;
  keysDown.clear();
  keysUp.clear();

  // Apply queued events in order. An event that would undo an edge already
  // made this frame (a release right after its press) waits for the next
  // frame, and so does every later event of the same finger, button or key.
  std::vector<int> fingerEdges, mouseEdges, keyEdges;
  std::vector<std::pair<int, int>> blocked;  // (kind, id)
  std::deque<Event> rest;
  for (const Event& e : queue_) {
    std::pair<int, int> source{e.kind, e.id};
    // Without this, a second press could overtake the waiting release before it and be lost as a
    // repeat.
    if (std::find(blocked.begin(), blocked.end(), source) != blocked.end()) {
      rest.push_back(e);
      continue;
    }
    bool defer = false;
    switch (e.kind) {
      case Event::TouchEv: {
        // Moves wait too once the finger has begun. Began, Moved and Ended queued together take
        // two frames: the first shows Began, the second applies the move and then the end, so it
        // shows Ended with the full delta.
        if (Has(fingerEdges, e.id)) {
          defer = true;
          break;
        }
        auto it = std::find_if(touches.begin(), touches.end(),
                               [&](const Touch& t) { return t.fingerId == e.id; });
        if (e.phase == TouchPhase::Began) {
          if (it == touches.end()) {
            touches.push_back(Touch{e.id, TouchPhase::Began, e.position, Vector2(0), 1});
          } else {
            // A Began for a finger already down restarts its entry, so no second one with the same
            // id is added.
            it->phase = TouchPhase::Began;
            it->position = e.position;
          }
          fingerEdges.push_back(e.id);
        } else if (e.phase == TouchPhase::Moved || e.phase == TouchPhase::Stationary) {
          if (it == touches.end()) {
            // A move of a finger never seen down begins it.
            touches.push_back(Touch{e.id, TouchPhase::Began, e.position, Vector2(0), 1});
            fingerEdges.push_back(e.id);
          } else {
            // Moves in one frame add up: x going 10, 13, 17 gives a delta of 7. They record no
            // edge, so an end can still follow in the same frame.
            it->deltaPosition += e.position - it->position;
            it->position = e.position;
            if (it->phase != TouchPhase::Began && it->deltaPosition != Vector2(0))
              it->phase = TouchPhase::Moved;
          }
        } else if (it != touches.end()) {
          if (it->phase == TouchPhase::Began) {
            defer = true;  // ends next frame
            break;
          }
          // The last step counts towards the delta. The ended entry stays readable for this frame
          // and is erased by the next BeginFrame.
          it->deltaPosition += e.position - it->position;
          it->position = e.position;
          it->phase = e.phase;
          fingerEdges.push_back(e.id);
        }
        break;
      }
      case Event::MouseMove:
        mousePosition = e.position;
        break;
      case Event::MouseButton: {
        // The id indexes three-element arrays below, so other buttons are dropped here.
        if (e.id < 0 || e.id > 2) break;
        if (Has(mouseEdges, e.id)) {
          defer = true;
          break;
        }
        mousePosition = e.position;
        // Only a change of the held state makes an edge; a repeated down or an unmatched up just
        // updates the position.
        if (e.down && !mouseHeld[e.id]) {
          mouseHeld[e.id] = mouseDown[e.id] = true;
          mouseEdges.push_back(e.id);
        } else if (!e.down && mouseHeld[e.id]) {
          mouseHeld[e.id] = false;
          mouseUp[e.id] = true;
          mouseEdges.push_back(e.id);
        }
        break;
      }
      case Event::Key: {
        if (Has(keyEdges, e.id)) {
          defer = true;
          break;
        }
        // Key repeat from the platform ends here: a down for a held key adds nothing to keysDown.
        if (e.down && !Has(keysHeld, e.id)) {
          keysHeld.push_back(e.id);
          keysDown.push_back(e.id);
          keyEdges.push_back(e.id);
        } else if (!e.down && Has(keysHeld, e.id)) {
          std::erase(keysHeld, e.id);
          keysUp.push_back(e.id);
          keyEdges.push_back(e.id);
        }
        break;
      }
    }
    if (defer) {
      blocked.push_back(source);
      rest.push_back(e);
    }
  }
  // Assigned after the loop, which is still reading queue_. Waiting events keep their order and
  // precede anything pushed later.
  queue_ = std::move(rest);
}

// Refers to the live list, which BeginFrame edits in place; copy it to keep a frame's touches.
const std::vector<Touch>& Input::touches() {
  return S().touches;
}
int Input::touchCount() {
  return static_cast<int>(S().touches.size());
}
// An index out of range yields a default Touch, which has finger 0 and phase Began, so check
// touchCount first.
Touch Input::GetTouch(int i) {
  auto& t = S().touches;
  return (i >= 0 && i < static_cast<int>(t.size())) ? t[i] : Touch{};
}
bool Input::touchSupported() {
  return S().touchSupported;
}
void Input::touchSupported(bool on) {
  S().touchSupported = on;
}
Vector2 Input::mousePosition() {
  return S().mousePosition;
}
bool Input::mousePresent() {
  return S().mousePresent;
}
bool Input::GetMouseButtonDown(int b) {
  return b >= 0 && b < 3 && S().mouseDown[b];
}
bool Input::GetMouseButton(int b) {
  return b >= 0 && b < 3 && S().mouseHeld[b];
}
bool Input::GetMouseButtonUp(int b) {
  return b >= 0 && b < 3 && S().mouseUp[b];
}
bool Input::GetKeyDown(KeyCode k) {
  return Has(S().keysDown, static_cast<int>(k));
}
bool Input::GetKey(KeyCode k) {
  return Has(S().keysHeld, static_cast<int>(k));
}
bool Input::GetKeyUp(KeyCode k) {
  return Has(S().keysUp, static_cast<int>(k));
}
bool Input::GetKeyDown(std::string_view n) {
  return GetKeyDown(NamedKey(n));
}
bool Input::GetKey(std::string_view n) {
  return GetKey(NamedKey(n));
}
bool Input::GetKeyUp(std::string_view n) {
  return GetKeyUp(NamedKey(n));
}
// Unlike key names, button names are case-sensitive; any name but "Cancel" reads as not pressed.
bool Input::GetButtonDown(std::string_view n) {
  return n == "Cancel" && GetKeyDown(KeyCode::Escape);
}
bool Input::GetButton(std::string_view n) {
  return n == "Cancel" && GetKey(KeyCode::Escape);
}
bool Input::GetButtonUp(std::string_view n) {
  return n == "Cancel" && GetKeyUp(KeyCode::Escape);
}

void Input::PushTouch(int fingerId, TouchPhase phase, Vector2 position) {
  S().Push({InputState::Event::TouchEv, fingerId, phase, false, position});
}
void Input::PushMouseMove(Vector2 p) {
  S().Push({InputState::Event::MouseMove, 0, {}, false, p});
}
void Input::PushMouseButton(int button, bool down, Vector2 p) {
  S().Push({InputState::Event::MouseButton, button, {}, down, p});
}
void Input::PushKey(KeyCode k, bool down) {
  S().Push({InputState::Event::Key, static_cast<int>(k), {}, down, {}});
}

}  // namespace engine

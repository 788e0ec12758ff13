#pragma once
// EventSystem: turns this frame's touches and mouse into pointer events on UI
// elements (down, up, enter, exit, click, drag), through the handler
// interfaces of EventHandlers.h. One is current: the first enabled one. The
// UI module calls Process at step 5 of the frame; without an enabled
// EventSystem no UI pointer event is delivered.
//
// Touches are pointers by finger id; the mouse (left button) is pointer -1
// and is read only in frames without touches. A press goes to the first
// object from the element under the pointer upwards that handles down (or
// click); a click needs the release over the same handler. A canceled touch
// releases without a click. Enter and exit follow a pointer as it moves,
// touches included, and a lifted finger exits. With a PhysicsRaycaster on a
// camera, scene objects with colliders take the events where no UI element is.
#include <map>
#include <memory>
#include <vector>

#include "engine/core/Component.h"
#include "engine/ui/PointerEventData.h"

namespace engine {

class EventSystem : public Behaviour {
 public:
  EventSystem() = default;
  EventSystem(const EventSystem&);

  /// The first enabled EventSystem, or null.
  static EventSystem* current();

  /// Whether the mouse is over a UI element that catches pointers.
  bool IsPointerOverGameObject() const {
    return IsPointerOverGameObject(PointerEventData::kMouseId);
  }
  /// Whether pointer id is over a UI element that catches pointers. A finger
  /// id with no touch this frame asks about the mouse, as a desktop build's
  /// only pointer.
  bool IsPointerOverGameObject(int pointerId) const;
  /// Every UI element under data.position that catches pointers, topmost first
  /// (canvases by sorting order, then drawing order). Clears results first.
  void RaycastAll(const PointerEventData& data, std::vector<RaycastResult>& results) const;

  /// Delivers this frame's pointer events.
  void Process();
  /// A tracked pointer, or null.
  const PointerEventData* GetPointer(int pointerId) const;

  void OnEnable() override;
  void OnDisable() override;

 private:
  void Pass();
  void ProcessTouch(int id, int phase, Vector2 position);
  void ProcessMouse();
  // These touch only the pointer's data: a handler may destroy this system.
  static void Press(PointerEventData& data, GameObject* over);
  static void Release(PointerEventData& data, GameObject* over, bool canceled);
  static void Drag(PointerEventData& data);
  static void EnterExit(PointerEventData& data, GameObject* target);
  /// The topmost UI element, else a scene object through a PhysicsRaycaster.
  static RaycastResult TopHit(Vector2 position);
  static bool IsOverUI(Vector2 position);
  /// Ends every pointer without clicks (disabling, input gone).
  void ForgetPointers();

  // Shared so that a pointer's data outlives this system if a handler destroys it.
  std::map<int, std::shared_ptr<PointerEventData>> pointers_;
  bool processing_ = false;
  bool forgetAfterPass_ = false;
};

}  // namespace engine

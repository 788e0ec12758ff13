#pragma once
// PointerEventData: one pointer (a finger, or the mouse) as the event system
// tracks it, handed to the pointer handlers. RaycastResult: one UI element
// under a screen point. Pointer ids are finger ids for touches and -1 for
// the left mouse button.
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/Object.h"
#include "engine/math/Math.h"

namespace engine {

class Graphic;

struct RaycastResult {
  Ref<GameObject> gameObject;
  Ref<Graphic> graphic;
  int depth = 0;         // drawing position within its canvas
  int sortingOrder = 0;  // of its canvas
  int index = 0;         // position in the results, 0 topmost
  Vector2 screenPosition{0};
  /// For a scene object hit through a PhysicsRaycaster: the hit point and its distance.
  Vector3 worldPosition{0};
  float distance = 0;
  bool isValid() const { return static_cast<bool>(gameObject); }
};

class PointerEventData {
 public:
  enum class InputButton { Left = 0, Right = 1, Middle = 2 };
  static constexpr int kMouseId = -1;

  int pointerId = 0;
  InputButton button = InputButton::Left;
  Vector2 position{0};
  Vector2 delta{0};
  Vector2 pressPosition{0};
  float clickTime = 0;
  int clickCount = 0;
  bool eligibleForClick = false;
  bool dragging = false;
  /// The element under the pointer now (topmost ray cast result).
  RaycastResult pointerCurrentRaycast;
  RaycastResult pointerPressRaycast;
  /// The object the pointer is over (entered), the one that took the press,
  /// the raw object pressed, and the one receiving drags.
  Ref<GameObject> pointerEnter;
  Ref<GameObject> pointerPress;
  Ref<GameObject> rawPointerPress;
  Ref<GameObject> pointerDrag;
  /// Every object that has had an enter and no exit yet, outermost last.
  std::vector<Ref<GameObject>> hovered;
  /// Whether the pointer is held down.
  bool pressed = false;
};

}  // namespace engine

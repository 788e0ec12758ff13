#pragma once
// PointerData: one pointer event (press, drag, stay, release or cancel) as the
// touch manager records it. One record is made per pointer per frame and shared
// by reference with every receiver of that event; receivers may keep it.
#include <memory>

#include "engine/math/Math.h"

namespace Corvale::Tools {

class PointerData {
 public:
  enum class TypeEvent : int { Release = 0, Drag = 1, Stay = 2, Press = 3, Cancel = 4 };
  using Ptr = std::shared_ptr<PointerData>;

  /// Ray, HitPosition and HitNormal start at zero.
  PointerData(engine::Vector2 pointerPos, TypeEvent type, int idPointer);

  TypeEvent Type() const { return type; }
  /// Screen position in pixels, origin bottom-left.
  engine::Vector2 PointerPos() const { return pointerPos; }
  /// The finger id of a touch; 0 for the mouse and for the cancel of ReleaseAll.
  int IdPointer() const { return idPointer; }

  /// World point of the hit a press is being delivered for (2D hits: z = 0).
  engine::Vector3 HitPosition{0};
  /// Surface normal at that hit (2D hits: z = 0).
  engine::Vector3 HitNormal{0};
  /// The main camera's ray through pointerPos.
  engine::Ray Ray;

 private:
  TypeEvent type;
  engine::Vector2 pointerPos;
  int idPointer;
};

}  // namespace Corvale::Tools

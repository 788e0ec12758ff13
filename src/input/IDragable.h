#pragma once
// IDragable: a touchable that a press also subscribes to the manager's OnDrag,
// which carries every drag and stay of every pointer. It unsubscribes itself
// with TouchEventManager::DragListener(this).
#include "src/input/ITouchableAndRelease.h"

namespace Corvale::Tools {

class IDragable : public ITouchableAndRelease {
 public:
  virtual void OnDrag(PointerData::Ptr pe) = 0;
};

}  // namespace Corvale::Tools

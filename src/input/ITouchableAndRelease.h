#pragma once
// ITouchableAndRelease: a touchable that a press subscribes to the manager's
// OnRelease before its OnPress runs. It then gets every release and cancel of
// every pointer until it unsubscribes itself, as a rule while handling its
// release:
//   TouchEventManager::Instance()->OnRelease -= TouchEventManager::ReleaseListener(this);
#include "src/input/ITouchable.h"

namespace Corvale::Tools {

class ITouchableAndRelease : public ITouchable {
 public:
  virtual void OnRelease(PointerData::Ptr pe) = 0;
};

}  // namespace Corvale::Tools

#pragma once
// ITouchable: a component that accepts a press from the touch manager. The
// manager calls OnPress for a press that hits the component's object (or, when
// the manager bubbles, a child of it) while Enabled() is true.
#include "src/input/PointerData.h"

namespace Corvale::Tools {

class ITouchable {
 public:
  virtual ~ITouchable() = default;
  /// Id of the pointer that holds the component; -1 for none. The manager never reads it.
  virtual int IdInterraction() const = 0;
  /// Whether the component accepts presses now.
  virtual bool Enabled() const = 0;
  virtual void Enabled(bool value) = 0;
  virtual void OnPress(PointerData::Ptr pe) = 0;
};

}  // namespace Corvale::Tools

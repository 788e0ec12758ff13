#pragma once
// BackButtonEvent: a registrant whose closing is an authored call list, for a
// pop-up that must close through its own operation (the rating prompt
// resumes the touch manager when it hides). When its object is already
// hidden (the pop-up was closed by one of its own buttons), a back press
// that reaches it only takes it off the stack.
#include "engine/assets/UIEvent.h"
#include "src/navigation/IBackButtonRegister.h"

namespace Corvale::Tools {

class BackButtonEvent : public IBackButtonRegister {
 public:
  BackButtonEvent() = default;
  BackButtonEvent(const BackButtonEvent&) = default;

  void ToResolve() override;

  // Authored.
  engine::UIEvent onResolve;
};

}  // namespace Corvale::Tools

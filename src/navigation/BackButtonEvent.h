#pragma once
// BackButtonEvent: a registrant whose closing is an authored call list, for a
// pop-up that must close through its own operation (the rating prompt
// resumes the touch manager when it hides). A pop-up closed by one of its own
// buttons takes itself off the stack when it is on top, so the next back
// press goes to what lies below instead of doing nothing; one that is still
// on the stack when hidden another way is only taken off by a back press.
#include "engine/assets/UIEvent.h"
#include "src/navigation/IBackButtonRegister.h"

namespace Corvale::Tools {

class BackButtonEvent : public IBackButtonRegister {
 public:
  BackButtonEvent() = default;
  BackButtonEvent(const BackButtonEvent&) = default;

  void ToResolve() override;
  void OnDisable() override;

  // Authored.
  engine::UIEvent onResolve;
};

}  // namespace Corvale::Tools

#pragma once
// IBackButtonRegister: a panel or pop-up that the back key closes. Every time
// it is enabled it goes on top of the Exit service's stack (making the service
// when there is none); leaving (disable, destruction) does not take it off.
#include "engine/core/Component.h"

namespace Corvale::Tools {

class IBackButtonRegister : public engine::Behaviour {
 public:
  /// Closes what this registrant stands for.
  virtual void ToResolve() = 0;

  void OnEnable() override;

 protected:
  IBackButtonRegister() = default;
  IBackButtonRegister(const IBackButtonRegister&) = default;
};

}  // namespace Corvale::Tools

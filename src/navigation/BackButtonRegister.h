#pragma once
// BackButtonRegister: closing means deactivating the authored objects of
// toRegister, in order (empty entries skipped). A panel's own close button
// calls ManualResolve, which also takes it off the stack when it is on top.
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/Object.h"
#include "src/navigation/IBackButtonRegister.h"

namespace Corvale::Tools {

class BackButtonRegister : public IBackButtonRegister {
 public:
  BackButtonRegister() = default;
  BackButtonRegister(const BackButtonRegister&) = default;

  std::vector<engine::Ref<engine::GameObject>> toRegister;

  void ToResolve() override;
  /// ToResolve, then Exit's UnRegister (the stack changes only when this is on top).
  void ManualResolve();
};

}  // namespace Corvale::Tools

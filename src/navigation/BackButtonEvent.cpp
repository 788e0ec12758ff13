#include "src/navigation/BackButtonEvent.h"

#include "engine/core/GameObject.h"
#include "src/navigation/Exit.h"

namespace Corvale::Tools {

void BackButtonEvent::ToResolve() {
  if (!gameObject()->activeInHierarchy()) return;
  onResolve.Invoke();
}

void BackButtonEvent::OnDisable() {
  // Never makes the service: a scene being torn down has no stack to mend.
  if (Exit* exit = MonoStatic<Exit>::Instance()) exit->UnRegister(this);
}

}  // namespace Corvale::Tools

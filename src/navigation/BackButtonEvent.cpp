/*
 * Invokes the authored onResolve list, but only while its object is active in the hierarchy.
 */
#include "src/navigation/BackButtonEvent.h"

#include "engine/core/GameObject.h"

namespace Corvale::Tools {

void BackButtonEvent::ToResolve() {
  if (!gameObject()->activeInHierarchy()) return;
  onResolve.Invoke();
}

}  // namespace Corvale::Tools

/*
 * Remembers one pointer and the ray of its press: Take fills them, Cast tests that ray later, and
 * Clear frees the place for another press.
 */
#include "src/input/HeldPress.h"

#include <limits>

#include "engine/physics/Collider.h"
#include "src/foundation/MonoStatic.h"
#include "src/input/ITouchableAndRelease.h"
#include "src/input/TouchEventManager.h"

namespace Corvale::Tools {

bool HeldPress::Take(ITouchableAndRelease* owner, const PointerData& pe) {
  if (id != -1) {
    Unsubscribe(owner);
    return false;
  }
  id = pe.IdPointer();
  ray = pe.Ray;
  return true;
}

bool HeldPress::Cast(const std::vector<engine::Ref<engine::Collider>>& colliders,
                     engine::RaycastHit& hit) const {
  // List order decides, not distance: a far collider listed first wins over a nearer one. On a
  // miss, hit is left unchanged.
  for (const engine::Ref<engine::Collider>& col : colliders) {
    if (!col) continue;
    engine::RaycastHit h;
    if (!col->Raycast(ray, h, std::numeric_limits<float>::infinity())) continue;
    hit = h;
    return true;
  }
  return false;
}

void HeldPress::Unsubscribe(ITouchableAndRelease* owner) {
  if (TouchEventManager* m = MonoStatic<TouchEventManager>::Instance())
    m->OnRelease -= TouchEventManager::ReleaseListener(owner);
}

}  // namespace Corvale::Tools

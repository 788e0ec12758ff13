/*
 * Re-places the object after its target has moved, in late update, and leaves it alone while there
 * is no target.
 */
#include "src/game/reactions/ShadowFollow.h"

namespace Corvale::Fablewick {

void ShadowFollow::OnEnable() {
  defaultRotation = transform()->localRotation();
  transform()->rotation(defaultRotation);
}

void ShadowFollow::OnLateUpdate() {
  if (!target) return;
  transform()->rotation(defaultRotation);
  const auto locked = static_cast<std::int32_t>(axisLocked);
  const engine::Vector3 t = target->position();
  // With XZ (5), bits 1 and 4 take x and z from lockedPosition, and y follows the target.
  transform()->position({locked & 1 ? lockedPosition.x : t.x, locked & 2 ? lockedPosition.y : t.y,
                         locked & 4 ? lockedPosition.z : t.z});
}

}  // namespace Corvale::Fablewick

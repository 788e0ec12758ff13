#include "src/game/reactions/CameraFacingBillboard.h"

#include "engine/core/Transform.h"

void CameraFacingBillboard::OnLateUpdate() {
  if (!m_Camera) return;
  const engine::Quaternion r = m_Camera->transform()->rotation();
  // Looking at position + the camera's forward, with the camera's up.
  transform()->rotation(engine::LookRotation(r * engine::vec3::forward, r * engine::vec3::up));
}

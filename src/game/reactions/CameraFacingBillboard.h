#pragma once
// CameraFacingBillboard: turns its object to face the same way as a camera,
// late in each frame, so a flat sprite always shows its face.
#include "engine/core/Component.h"
#include "engine/render/Camera.h"

class CameraFacingBillboard : public engine::Behaviour {
 public:
  CameraFacingBillboard() = default;
  CameraFacingBillboard(const CameraFacingBillboard&) = default;

  void OnLateUpdate() override;

  // Authored.
  engine::Ref<engine::Camera> m_Camera;
};

#pragma once
// CameraChaser: keeps its object offsetZ in front of the main camera, facing
// the way the camera faces. Placed before the first frame and late in each
// frame; when the camera's transform is gone it looks for the main camera
// again and keeps its pose for that frame.
#include "engine/core/Component.h"
#include "engine/core/Transform.h"

namespace Corvale::Fablewick {

class CameraChaser : public engine::Behaviour {
 public:
  CameraChaser() = default;
  CameraChaser(const CameraChaser&) = default;

  void OnStart() override;
  void OnLateUpdate() override;

  // Authored.
  float offsetZ = 0;
  /// The main camera's transform.
  engine::Ref<engine::Transform> target;

 private:
  /// False when there is no target to follow.
  bool Follow();
  void FindTarget();
};

}  // namespace Corvale::Fablewick

/*
 * Poses the object from a cached target transform; when Follow fails late in a frame only the
 * cache is refreshed, so a new target is first followed a frame later.
 */
#include "src/game/flow/CameraChaser.h"

#include "engine/render/Camera.h"

namespace Corvale::Fablewick {

void CameraChaser::FindTarget() {
  engine::Camera* cam = engine::Camera::main();
  target = cam ? cam->transform() : nullptr;
}

bool CameraChaser::Follow() {
  if (!target) return false;
  transform()->position(target->position() + target->forward() * offsetZ);
  transform()->rotation(target->rotation());
  return true;
}

void CameraChaser::OnStart() {
  FindTarget();
  Follow();
}

void CameraChaser::OnLateUpdate() {
  if (!Follow()) FindTarget();
}

}  // namespace Corvale::Fablewick

/*
 * Finds the scene object under a screen point through the cameras that carry an enabled raycaster.
 * Enabling and disabling keep a static list of raycasters; RaycastAll goes through it from the
 * highest camera depth down and returns the first hit, so an upper camera wins even over a nearer
 * object seen by a lower one.
 */
#include "engine/ui/PhysicsRaycaster.h"

#include <algorithm>

#include "engine/core/GameObject.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Physics.h"
#include "engine/render/Camera.h"

namespace engine {
namespace {
std::vector<PhysicsRaycaster*>& Raycasters() {
  static std::vector<PhysicsRaycaster*> r;
  return r;
}
}  // namespace

// listed_ is left out: a copy joins the list through its own OnEnable.
PhysicsRaycaster::PhysicsRaycaster(const PhysicsRaycaster& o)
    : Behaviour(o), eventMask(o.eventMask), maxDistance(o.maxDistance) {}

// Keeps the static list from holding a pointer to a destroyed raycaster.
PhysicsRaycaster::~PhysicsRaycaster() {
  if (listed_) OnDisable();
}

void PhysicsRaycaster::OnEnable() {
  if (listed_) return;
  Raycasters().push_back(this);
  listed_ = true;
}

void PhysicsRaycaster::OnDisable() {
  if (!listed_) return;
  std::erase(Raycasters(), this);
  listed_ = false;
}

RaycastResult PhysicsRaycaster::Raycast(Vector2 screenPosition) const {
  RaycastResult out;
  Camera* cam = gameObject()->GetComponent<Camera>();
  if (!cam || !cam->isActiveAndEnabled()) return out;
  Rect r = cam->pixelRect();
  // Points on the edge of the camera's rectangle count as inside.
  if (screenPosition.x < r.x || screenPosition.y < r.y || screenPosition.x > r.x + r.width ||
      screenPosition.y > r.y + r.height)
    return out;
  Ray ray = cam->ScreenPointToRay(screenPosition);
  RaycastHit hit;
  // A layer must be in both masks, so objects the camera does not draw take no events.
  if (!Physics::Raycast(ray, hit, maxDistance, eventMask & cam->cullingMask)) return out;
  if (!hit.collider) return out;
  out.gameObject = Ref<GameObject>(hit.collider->gameObject());
  out.screenPosition = screenPosition;
  out.worldPosition = hit.point;
  out.distance = hit.distance;
  return out;
}

RaycastResult PhysicsRaycaster::RaycastAll(Vector2 screenPosition) {
  if (Raycasters().empty()) return {};
  // Sorts a copy, leaving the list in enabling order, which the stable sort keeps for cameras of
  // equal depth.
  std::vector<PhysicsRaycaster*> list = Raycasters();
  std::stable_sort(list.begin(), list.end(), [](PhysicsRaycaster* a, PhysicsRaycaster* b) {
    Camera* ca = a->gameObject()->GetComponent<Camera>();
    Camera* cb = b->gameObject()->GetComponent<Camera>();
    return (ca ? ca->depth : 0) > (cb ? cb->depth : 0);
  });
  for (PhysicsRaycaster* p : list) {
    if (!p->isActiveAndEnabled()) continue;
    RaycastResult r = p->Raycast(screenPosition);
    if (r.isValid()) return r;
  }
  return {};
}

}  // namespace engine

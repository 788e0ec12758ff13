/*
 * Turns a pointer press into two forces on the object's own Rigidbody, looked up at each press;
 * without one nothing happens.
 */
#include "src/game/reactions/bounceBall.h"

#include "engine/core/GameObject.h"
#include "engine/physics/Rigidbody.h"

void bounceBall::OnPointerDown(engine::PointerEventData&) {
  auto* body = gameObject()->GetComponent<engine::Rigidbody>();
  if (!body) return;
  body->AddForce(engine::vec3::forward * kForward, engine::ForceMode::Force);
  body->AddForce(engine::vec3::up * kUp, engine::ForceMode::Force);
}

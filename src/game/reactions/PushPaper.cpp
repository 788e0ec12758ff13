#include "src/game/reactions/PushPaper.h"

#include "engine/core/GameObject.h"
#include "engine/core/Random.h"
#include "engine/core/Transform.h"
#include "engine/physics/Collision.h"
#include "engine/physics/Rigidbody.h"
#include "src/game/reactions/IReactions.h"
#include "src/input/TouchCovfefe.h"

namespace Corvale::Fablewick {

void PushPaper::Eject(const engine::Vector3& direction) {
  auto* body = gameObject()->GetComponent<engine::Rigidbody>();
  cofee = gameObject()->GetComponent<Corvale::Tools::TouchCovfefe>();
  transform()->rotation(engine::Random::rotationUniform());
  if (!body) return;
  body->AddTorque(transform()->up() * torque * engine::Random::value());
  body->AddForce(engine::Normalized(direction) * force, engine::ForceMode::Impulse);
}

IReactions* PushPaper::ReactiveRoot(engine::GameObject* hit, engine::GameObject** owner) {
  IReactions* found = nullptr;
  // Levels group their objects under plain organising nodes, so the reacting
  // object is the topmost one that reacts rather than the bare root.
  for (engine::Transform* t = hit ? hit->transform() : nullptr; t; t = t->parent()) {
    if (auto* r = t->gameObject()->GetComponent<IReactions>()) {
      found = r;
      if (owner) *owner = t->gameObject();
    }
  }
  return found;
}

void PushPaper::OnCollisionEnter(const engine::Collision& collision) {
  engine::GameObject* owner = nullptr;
  IReactions* target = ReactiveRoot(collision.gameObject(), &owner);
  if (!target) return;
  if (onlyOnce && done) return;
  done = true;
  target->Hit();
  if (!cofee) return;
  engine::Transform* at = owner->transform();
  for (std::int32_t c : audioEffect) cofee->StartAudio(c, at);
  const engine::Vector3 point =
      collision.contactCount() > 0 ? collision.GetContact(0).point : transform()->position();
  for (std::int32_t c : particleEffect) cofee->StartParticle(c, at, point);
}

}  // namespace Corvale::Fablewick

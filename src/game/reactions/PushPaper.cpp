/*
 * Throws a body, keeps it small while it is close to the eye and passes its collisions on to
 * whatever reacts. Eject also looks up the component that plays the effects, so without it a
 * collision still calls Hit but starts no sound or particles. KeepSmallNear arms the per-frame
 * scaling, which switches itself off at full size.
 */
#include "src/game/reactions/PushPaper.h"

#include "engine/core/GameObject.h"
#include "engine/core/Random.h"
#include "engine/core/Transform.h"
#include "engine/math/Math.h"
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

void PushPaper::KeepSmallNear(const engine::Vector3& from, const engine::Vector3& ahead,
                              float tanHalfFov, float share, float size) {
  if (size <= 0 || tanHalfFov <= 0 || share <= 0) return;
  eye = from;
  forward = engine::Normalized(ahead);
  fullScale = transform()->localScale();
  // The scale per unit of depth at which size fills share of the view height: share 0.25,
  // tanHalfFov 0.5 and size 0.5 give 0.5, so full scale is reached at depth 2.
  widest = share * 2 * tanHalfFov / size;
  near = true;
  Resize();
}

void PushPaper::OnUpdate() {
  if (near) Resize();
}

void PushPaper::Resize() {
  // A floor keeps the body's collider a real shape right at the eye.
  constexpr float kSmallest = 0.01f;
  // Depth runs along the view direction, not straight to the eye; behind the eye it is negative
  // and clamps to the floor.
  const float depth = glm::dot(transform()->position() - eye, forward);
  const float k = engine::Mathf::Clamp(depth * widest, kSmallest, 1.0f);
  transform()->localScale(fullScale * k);
  if (k >= 1.0f) near = false;
}

// Climbs to the root without stopping at the first match, so the highest one wins; owner is
// written only when one is found.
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
  // Set only after a reacting target is found, so striking a plain wall first doesn't use up
  // onlyOnce.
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

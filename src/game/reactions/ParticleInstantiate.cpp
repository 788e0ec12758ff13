/*
 * Spawns a short-lived copy of an effect under this object. Boom and LaunchParticleTemplate both
 * go through LaunchParticle with the same lifetime and drop the pointer it returns.
 */
#include "src/game/reactions/ParticleInstantiate.h"

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"

namespace Corvale::Fablewick {

engine::GameObject* ParticleInstantiate::LaunchParticle(const engine::Template* particle,
                                                        float time) {
  if (!particle) return nullptr;
  engine::GameObject* copy = particle->Instantiate(transform());
  if (!copy) return nullptr;
  // Set after parenting, so a turned parent doesn't tilt the copy; at height 2 with Yoffset 0.5 it
  // sits at 2.5.
  copy->transform()->SetPositionAndRotation(transform()->position() + engine::vec3::up * Yoffset,
                                            engine::Identity());
  engine::Destroy(copy, time);
  return copy;
}

void ParticleInstantiate::LaunchParticleTemplate(engine::Template* particle) {
  LaunchParticle(particle, kBoomSeconds);
}

void ParticleInstantiate::Boom() {
  LaunchParticle(finishPrefab.get(), kBoomSeconds);
}

}  // namespace Corvale::Fablewick

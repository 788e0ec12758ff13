#pragma once
// ParticleInstantiate: spawns an effect template on its object when scene data
// asks, Yoffset above the object, unrotated, as a child; the copy is removed
// after a while.
#include <memory>

#include "engine/assets/Template.h"
#include "engine/core/Component.h"

namespace Corvale::Fablewick {

class ParticleInstantiate : public engine::Behaviour {
 public:
  static constexpr float kBoomSeconds = 4.0f;

  ParticleInstantiate() = default;
  ParticleInstantiate(const ParticleInstantiate&) = default;

  /// Copies particle under this object and destroys the copy after time
  /// seconds. Returns the copy (null for an empty template).
  engine::GameObject* LaunchParticle(const engine::Template* particle, float time);
  /// The authored one-argument form (a template's content path): the copy
  /// lives kBoomSeconds.
  void LaunchParticleTemplate(engine::Template* particle);
  /// LaunchParticle(finishPrefab, 4).
  void Boom();

  // Authored.
  std::shared_ptr<engine::Template> finishPrefab;
  float Yoffset = 0;
};

}  // namespace Corvale::Fablewick

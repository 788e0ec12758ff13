#pragma once
// ParticleActivate: switches an object on (a school of fish, an effect) when
// scene data calls FishActivate.
#include "engine/core/Component.h"
#include "engine/core/GameObject.h"

class ParticleActivate : public engine::Behaviour {
 public:
  ParticleActivate() = default;
  ParticleActivate(const ParticleActivate&) = default;

  /// Activates fishPrefab; nothing without it.
  void FishActivate();

  // Authored.
  engine::Ref<engine::GameObject> fishPrefab;
};

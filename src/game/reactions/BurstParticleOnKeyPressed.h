#pragma once
// BurstParticleOnKeyPressed: plays its particle systems when a named key goes
// down ("space", "a", ...), or every frame it is held with emitIfStillPressed.
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/particles/ParticleSystem.h"

class BurstParticleOnKeyPressed : public engine::Behaviour {
 public:
  BurstParticleOnKeyPressed() = default;
  BurstParticleOnKeyPressed(const BurstParticleOnKeyPressed&) = default;

  void OnUpdate() override;

  // Authored.
  std::vector<engine::Ref<engine::ParticleSystem>> particles;
  std::string keyname;
  bool emitIfStillPressed = false;
};

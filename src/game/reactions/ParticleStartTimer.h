#pragma once
// ParticleStartTimer: holds back the particle system on its object and starts
// it after a fixed or random delay, counted from creation. The timer runs on
// the shared frame-task holder.
#include "engine/core/Component.h"
#include "src/foundation/MinMaxSlider.h"

namespace Corvale::Fablewick {

class ParticleStartTimer : public engine::Behaviour {
 public:
  ParticleStartTimer() = default;
  ParticleStartTimer(const ParticleStartTimer&) = default;

  /// Stops and clears the particle system (none: nothing) and starts the timer.
  void OnCreate() override;

  // Authored.
  bool randomStart = false;
  Tools::MinMaxSlider startTime{0, 20, 0.5f, 2.0f};
  float fixedTimeStart = 2.0f;
};

}  // namespace Corvale::Fablewick

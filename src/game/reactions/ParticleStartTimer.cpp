/*
 * Silences the object's particle system at creation, then hands the shared holder a one-shot timer
 * that plays it.
 */
#include "src/game/reactions/ParticleStartTimer.h"

#include "engine/core/GameObject.h"
#include "engine/core/Random.h"
#include "engine/particles/ParticleSystem.h"
#include "src/foundation/CoroutineHolder.h"
#include "src/foundation/GameActions.h"

namespace Corvale::Fablewick {

void ParticleStartTimer::OnCreate() {
  auto* ps = gameObject()->GetComponent<engine::ParticleSystem>();
  if (!ps) return;
  // Stop ends emission and Clear removes particles already out, so nothing shows during the delay.
  ps->Stop();
  ps->Clear();
  // The startTime range counts only with randomStart.
  const float delay =
      randomStart ? engine::Random::Range(startTime.min, startTime.max) : fixedTimeStart;
  // The holder outlives this object: the timer holds the system's life token.
  engine::Ref<engine::ParticleSystem> system(ps);
  Tools::CoroutineHolder::HoldCoroutine(Tools::GameActions::Timer(delay, [system] {
    if (system) system->Play();
  }));
}

}  // namespace Corvale::Fablewick

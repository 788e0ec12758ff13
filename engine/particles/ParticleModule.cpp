/*
 * Steps the listed particle systems each frame, then compacts the list, giving it access to the
 * slot index every system stores.
 */
#include "engine/particles/ParticleModule.h"

#include "engine/particles/ParticleSystem.h"

namespace engine {

ParticleModule* ParticleModule::Find() {
  return Engine::HasCurrent() ? Engine::Current().GetModule<ParticleModule>() : nullptr;
}

void ParticleModule::Animate(float dt) {
  systems_.ForEach([&](ParticleSystem& ps) { ps.Step(dt); });
  systems_.Compact([](ParticleSystem& ps) -> int& { return ps.moduleSlot_; });
}

}  // namespace engine

#include "src/game/reactions/BurstParticleOnKeyPressed.h"

#include "engine/core/Input.h"

void BurstParticleOnKeyPressed::OnUpdate() {
  if (!engine::Input::GetKeyDown(keyname) &&
      !(emitIfStillPressed && engine::Input::GetKey(keyname)))
    return;
  for (auto& ps : particles) {
    if (!ps) continue;
    // The start lifetime is written back before playing, as authored systems expect.
    auto& main = ps->main();
    const auto lifetime = main.startLifetime;
    main.startLifetime = lifetime;
    ps->Play();
  }
}

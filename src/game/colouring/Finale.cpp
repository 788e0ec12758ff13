/*
 * Waits as a GameState for the End phase, then plays the sound at its own position and starts one
 * coroutine. That coroutine gathers its list before the first pause and holds Refs, since objects
 * may be destroyed while it waits.
 */
#include "src/game/colouring/Finale.h"

#include <vector>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "src/game/colouring/ObjectColor.h"
#include "src/input/TouchCovfefe.h"

namespace Corvale::Fablewick {

void Finale::OnStart() {
  SetStates({GameMode::States::End});
  GameState::OnStart();
}

void Finale::OnStateEnable(GameMode::States previousState) {
  GameState::OnStateEnable(previousState);
  sound.Play(transform()->position(), gameObject());
  StartCoroutine(Sparkles());
}

engine::FrameTask Finale::Sparkles() {
  // Taken at once: the objects to celebrate are the ones done when the flight starts.
  std::vector<engine::Ref<ObjectColor>> done;
  for (ObjectColor* o : engine::FindObjectsOfType<ObjectColor>())
    if (o->Finished() && !o->IsSpawn()) done.emplace_back(o);
  for (const engine::Ref<ObjectColor>& o : done) {
    if (!o) continue;
    // ObjectColor::OnCreate fills an unset target, so the fallback serves a target that has gone
    // since.
    engine::Transform* at = o->Target() ? o->Target() : o->transform();
    const engine::Vector3 above = at->position() + engine::Vector3(0, lift, 0);
    if (sparkle) {
      if (engine::GameObject* copy = engine::Instantiate(sparkle, nullptr)) {
        copy->transform()->position(above);
        engine::Destroy(copy, Corvale::Tools::TouchCovfefe::kParticleLifetime);
      }
    } else if (auto* fx = o->gameObject()->GetComponent<Corvale::Tools::TouchCovfefe>()) {
      fx->StartParticle(0, above);
    }
    // The pause follows each object handled: at 0.3 the third sparkle comes about 0.6 s after the
    // first. A destroyed object costs no pause.
    engine::WaitForSeconds pause{interval};
    co_yield pause;
  }
}

}  // namespace Corvale::Fablewick

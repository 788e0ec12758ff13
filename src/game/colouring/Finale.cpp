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
    auto* fx = o->gameObject()->GetComponent<Corvale::Tools::TouchCovfefe>();
    if (!fx) continue;
    engine::Transform* at = o->Target() ? o->Target() : o->transform();
    fx->StartParticle(0, at->position() + engine::Vector3(0, lift, 0));
    engine::WaitForSeconds pause{interval};
    co_yield pause;
  }
}

}  // namespace Corvale::Fablewick

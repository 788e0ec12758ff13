#include "src/game/flow/Coordinator.h"

#include "engine/core/Debug.h"
#include "src/foundation/CoroutineHolder.h"
#include "src/foundation/GameActions.h"
#include "src/game/flow/GameMode.h"

namespace Corvale::Fablewick {

namespace {
void StartCamera() {
  engine::Debug::Log("Start Camera movement");
  GameMode::Instance()->ChangeState(GameMode::States::Camera);
}
}  // namespace

void Coordinator::OnEnable() {
  // The callback holds no pointer to this coordinator: the wait may outlive it,
  // and the switch needs nothing of its state.
  Tools::CoroutineHolder::HoldCoroutine(Tools::GameActions::WaitNull(&StartCamera));
}

void Coordinator::SwitchToCamera() {
  StartCamera();
}

void Coordinator::SwitchToPainting() {
  engine::Debug::Log("End Camera movement");
  GameMode::Instance()->ChangeState(GameMode::States::Paint);
}

void Coordinator::SwitchToEnd() {
  engine::Debug::Log("Final Camera");
  GameMode::Instance()->ChangeState(GameMode::States::End);
}

void Coordinator::SwitchToStatic() {
  engine::Debug::Log("Final State");
  // Played before the phase changes, while the End registrants are still enabled.
  Tools::GameActions::PlayAnimations(OnStaticEnd);
  GameMode::Instance()->ChangeState(GameMode::States::EndStatic);
}

}  // namespace Corvale::Fablewick

/*
 * Makes the phase enum, the GameState base and the Coordinator known to the type registry by name.
 * The Coordinator's four phase switches are registered as methods beside its fields.
 */
#include "src/game/flow/GameRegistration.h"

#include "engine/assets/TypeRegistry.h"
#include "src/game/flow/Coordinator.h"
#include "src/game/flow/GameMode.h"
#include "src/game/flow/GameState.h"

namespace Corvale::Fablewick {

// GameState names this function as a friend, which is what allows taking the address of its
// protected _st below.
void RegisterGameTypes() {
  auto& reg = engine::TypeRegistry::Instance();

  // Count is left out because it is the number of phases.
  reg.Enum<GameMode::States>("Corvale.Fablewick.GameMode.States",
                             {{"MainMenu", GameMode::States::MainMenu},
                              {"Transition", GameMode::States::Transition},
                              {"Camera", GameMode::States::Camera},
                              {"Paint", GameMode::States::Paint},
                              {"End", GameMode::States::End},
                              {"EndStatic", GameMode::States::EndStatic}});

  // The base of the phase-dependent components. Derived ones set their mask in
  // code before registering; a plain GameState takes its authored mask.
  reg.Component<GameState>("Corvale.Fablewick.GameState").Field("_st", &GameState::_st);

  // The same string as Coordinator::kFullTypeName, so change both together.
  reg.Component<Coordinator>("Corvale.Fablewick.Coordinator")
      .Field("targetEnd", &Coordinator::targetEnd)
      .Field("OnStaticEnd", &Coordinator::OnStaticEnd)
      .Method("SwitchToCamera", &Coordinator::SwitchToCamera)
      .Method("SwitchToPainting", &Coordinator::SwitchToPainting)
      .Method("SwitchToEnd", &Coordinator::SwitchToEnd)
      .Method("SwitchToStatic", &Coordinator::SwitchToStatic);
}

}  // namespace Corvale::Fablewick

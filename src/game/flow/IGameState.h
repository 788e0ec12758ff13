#pragma once
// IGameState: what registers with the game mode. Registrants are behaviours
// (the game mode holds them by Ref, so a destroyed one reads as empty).
#include <cstdint>

#include "src/game/flow/GameMode.h"

namespace Corvale::Fablewick {

class IGameState {
 public:
  virtual ~IGameState() = default;
  /// The phase mask: bit n for phase n.
  virtual std::int32_t States() = 0;
  /// A phase in the mask has begun.
  virtual void OnStateEnable(GameMode::States previousState) = 0;
  /// The component is not wanted in the phase now current.
  virtual void OnStateDisable(GameMode::States nextState) = 0;
};

}  // namespace Corvale::Fablewick

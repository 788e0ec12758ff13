#pragma once
// GameState: the base behaviour of phase-dependent components. It registers
// with the game mode before its first frame and leaves it at destruction; the
// game mode's two notifications enable and disable it. Derived components set
// their mask (SetStates) in their OnStart just before calling this OnStart.
#include <cstdint>
#include <vector>

#include "engine/core/Component.h"
#include "src/game/flow/IGameState.h"

namespace Corvale::Fablewick {
void RegisterGameTypes();
}

namespace Corvale::Fablewick {

class GameState : public engine::Behaviour, public IGameState {
 public:
  GameState() = default;
  GameState(const GameState&) = default;

  std::int32_t States() override { return _st; }
  /// Enables this behaviour.
  void OnStateEnable(GameMode::States previousState) override;
  /// Disables this behaviour.
  void OnStateDisable(GameMode::States nextState) override;

  /// baseStates with the bit of every element of toAdd set.
  static std::int32_t AddStates(std::int32_t baseStates,
                                const std::vector<GameMode::States>& toAdd);

  /// First-frame hook: registers with the game mode.
  void OnStart() override;
  /// Destruction hook: unregisters.
  void OnDestroy() override;

 protected:
  void AddState(GameMode::States st);
  void AddStates(const std::vector<GameMode::States>& st);
  /// Clears the mask, then sets the bit of every element.
  void SetStates(const std::vector<GameMode::States>& st);

  /// Phase mask; Transition and Camera until a derived component sets its own.
  std::int32_t _st = 6;

  friend void RegisterGameTypes();  // authors _st
};

}  // namespace Corvale::Fablewick

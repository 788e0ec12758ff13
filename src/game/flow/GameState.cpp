/*
 * Ties a behaviour's enabled flag to the game mode's phases through a bit mask, which must be
 * final before OnStart registers it.
 */
#include "src/game/flow/GameState.h"

namespace Corvale::Fablewick {

void GameState::OnStateEnable(GameMode::States) {
  enabled(true);
}

void GameState::OnStateDisable(GameMode::States) {
  enabled(false);
}

std::int32_t GameState::AddStates(std::int32_t baseStates,
                                  const std::vector<GameMode::States>& toAdd) {
  // Setting a bit twice changes nothing: 6 with Camera (4) stays 6, with Paint (8) it becomes 14.
  for (GameMode::States st : toAdd) baseStates |= StateBit(st);
  return baseStates;
}

void GameState::OnStart() {
  GameMode::Instance()->Register(this);
}

void GameState::OnDestroy() {
  GameMode::Instance()->Unregister(this);
}

void GameState::AddState(GameMode::States st) {
  _st |= StateBit(st);
}

void GameState::AddStates(const std::vector<GameMode::States>& st) {
  _st = AddStates(_st, st);
}

void GameState::SetStates(const std::vector<GameMode::States>& st) {
  _st = AddStates(0, st);
}

}  // namespace Corvale::Fablewick

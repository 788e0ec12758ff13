#pragma once
// Finale: the level's answer to its last object being done. When the final
// flight begins (phase End) it plays `sound` once, then sparkles over each
// finished colourable object in scene order, `interval` seconds apart: a copy
// of `sparkle` (removed after a few seconds), or without one case 0 of the
// object's own touch feedback, `lift` above the point the camera looked at
// while the object was painted. Copies and unfinished objects are left out;
// an object gone meanwhile is skipped.
#include <memory>

#include "engine/assets/Template.h"
#include "engine/core/FrameTask.h"
#include "src/audio/PlayAudio.h"
#include "src/game/flow/GameState.h"

namespace Corvale::Fablewick {

class Finale : public GameState {
 public:
  Finale() = default;
  Finale(const Finale&) = default;

  /// Registers for the phase End.
  void OnStart() override;
  /// Enables the behaviour, plays the sound and starts the sparkles.
  void OnStateEnable(GameMode::States previousState) override;

  // Authored.
  Corvale::Tools::PlayAudio sound;
  std::shared_ptr<engine::Template> sparkle;
  float interval = 0.3f;
  float lift = 0.6f;

 private:
  engine::FrameTask Sparkles();
};

}  // namespace Corvale::Fablewick

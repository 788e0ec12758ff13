#pragma once
// ReactionTouch: a scene object that is not coloured but reacts in free play:
// a touch in Touch mode plays its sounds, effects and particles (on release of
// the pointer that pressed it), and a hit by the ball plays onHit. It accepts
// presses in EndStatic only.
#include <cstdint>
#include <vector>

#include "src/foundation/DataEnum_Animation.h"
#include "src/game/flow/GameState.h"
#include "src/game/reactions/IReactions.h"
#include "src/input/ITouchableAndRelease.h"

namespace Corvale::Tools {
class TouchCovfefe;
}

namespace Corvale::Fablewick {

void RegisterReactionTypes();

class ReactionTouch : public GameState,
                      public IReactions,
                      public Corvale::Tools::ITouchableAndRelease {
 public:
  ReactionTouch() = default;
  ReactionTouch(const ReactionTouch&) = default;

  /// Plays onHit.
  void Hit() override;
  int IdInterraction() const override { return idInterraction; }
  bool Enabled() const override { return active; }
  void Enabled(bool value) override { active = value; }
  /// The first pointer holds the object.
  void OnPress(Corvale::Tools::PointerData::Ptr pe) override;
  /// That pointer's release (or cancel) lets go; in Touch mode its release
  /// reacts ("Reaction : Touch On <name>").
  void OnRelease(Corvale::Tools::PointerData::Ptr pe) override;

  void OnStart() override;
  void OnStateEnable(GameMode::States previousState) override;
  void OnStateDisable(GameMode::States nextState) override;

  // Authored.
  std::vector<std::int32_t> onTouchSounds;
  std::vector<std::int32_t> onTouchEffect;
  std::vector<std::int32_t> onTouchParticle;
  Corvale::Tools::DataEnum_Animation onHit;

 private:
  friend void RegisterReactionTypes();
  engine::Ref<Corvale::Tools::TouchCovfefe> cofee;
  int idInterraction = -1;
  bool active = false;
};

}  // namespace Corvale::Fablewick

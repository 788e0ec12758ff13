#pragma once
// RandomTimeAnimation: starts its object's animation controller at a random
// point of its current state, so copies of one animated object do not move in
// step. Logs "value:" and a second random number, as it always has.
#include "engine/animation/Animator.h"
#include "engine/core/Component.h"

class RandomTimeAnimation : public engine::Behaviour {
 public:
  RandomTimeAnimation() = default;
  RandomTimeAnimation(const RandomTimeAnimation&) = default;

  void OnStart() override;

  // Not authored: the controller on the same object.
  engine::Ref<engine::Animator> anim;
};

#pragma once
// RandomStartAnimation: when enabled, restarts its object's animation at a
// random point, so copies of one animated object do not move in step: the
// controller's layer-0 state from 10 % to 100 % of its length, or, without a
// controller, the legacy animation's default clip anywhere in its length.
// Put it after the controller (or animation) on its object.
#include "engine/core/Component.h"

namespace Corvale::Tools {

class RandomStartAnimation : public engine::Behaviour {
 public:
  /// The earliest normalised time a controller's state is started at.
  static constexpr float kEarliest = 0.1f;

  RandomStartAnimation() = default;
  RandomStartAnimation(const RandomStartAnimation&) = default;

  void OnEnable() override;
  void PlayCurrentAnimationAtRandomTime();

  // Authored.
  bool PlayOnWake = true;
};

}  // namespace Corvale::Tools

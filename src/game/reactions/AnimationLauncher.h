#pragma once
// AnimationLauncher: plays one authored animation record when scene data
// (an animation event, a button) calls StartAnimation.
#include "engine/core/Component.h"
#include "src/foundation/DataEnum_Animation.h"

namespace Corvale::Fablewick {

class AnimationLauncher : public engine::Behaviour {
 public:
  AnimationLauncher() = default;
  AnimationLauncher(const AnimationLauncher&) = default;

  /// Plays toTrigger (its controller is looked up on the first play).
  void StartAnimation();

  // Authored.
  Tools::DataEnum_Animation toTrigger;
};

}  // namespace Corvale::Fablewick

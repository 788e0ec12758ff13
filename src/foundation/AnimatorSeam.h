#pragma once
// The animation controller type the toolkit drives, and the controller's
// parameter kinds (the numbers authored in records). Until the engine's Animator
// is in the tree this names the stand-in; change the alias to engine::Animator
// then, and nothing else in the toolkit needs to move.
#include <cstdint>

#include "src/foundation/StandInAnimator.h"

namespace Corvale::Tools {

using Animator = StandInAnimator;

/// Parameter kinds with the controller's numbering. Other values drive nothing.
enum class AnimatorControllerParameterType : std::int32_t {
  Float = 1,
  Int = 3,
  Bool = 4,
  Trigger = 9,
};

}  // namespace Corvale::Tools

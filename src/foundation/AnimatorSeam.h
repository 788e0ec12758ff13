#pragma once
// The animation controller type the toolkit drives (the engine's Animator) and
// its parameter kinds, whose numbers are the ones authored in records.
#include "engine/animation/Animator.h"

namespace Corvale::Tools {

using Animator = engine::Animator;
using AnimatorStateInfo = engine::AnimatorStateInfo;
/// Float = 1, Int = 3, Bool = 4, Trigger = 9. Other values drive nothing.
using AnimatorControllerParameterType = engine::AnimatorControllerParameterType;

}  // namespace Corvale::Tools

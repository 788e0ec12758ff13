#pragma once
// Extension operations on animation controllers: frame tasks for the holder.
//  - WaitAnimationEnd: waits the length of the state a is playing on layer
//    when the task starts (game time), then ends.
//  - WaitUntilOrAnimationEnd: notes end = now + that length, then checks at
//    once and then once per frame until predicate holds or game time reaches
//    end (a predicate that holds at the start ends it without a wait).
// A missing controller ends the task at once.
#include <functional>

#include "engine/core/FrameTask.h"
#include "src/foundation/AnimatorSeam.h"

namespace Corvale::Tools::Extensions {

engine::FrameTask WaitAnimationEnd(engine::Ref<Animator> a, int layerIndex = 0);
engine::FrameTask WaitUntilOrAnimationEnd(engine::Ref<Animator> a, std::function<bool()> predicate,
                                          int layerIndex = 0);

}  // namespace Corvale::Tools::Extensions

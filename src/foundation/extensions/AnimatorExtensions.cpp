#include "src/foundation/extensions/AnimatorExtensions.h"

#include "engine/core/Time.h"

namespace Corvale::Tools::Extensions {

engine::FrameTask WaitAnimationEnd(engine::Ref<Animator> a, int layerIndex) {
  if (!a) co_return;
  co_yield engine::WaitForSeconds{a->GetCurrentAnimatorStateInfo(layerIndex).length};
}

engine::FrameTask WaitUntilOrAnimationEnd(engine::Ref<Animator> a, std::function<bool()> predicate,
                                          int layerIndex) {
  if (!a) co_return;
  const double end =
      engine::Time::timeAsDouble() + a->GetCurrentAnimatorStateInfo(layerIndex).length;
  // Checked at the start, then once per frame: a predicate that already holds
  // ends the task at once. A loop, so a pumped run honours it too.
  while (!(predicate && predicate()) && engine::Time::timeAsDouble() + 1e-6 < end)
    co_yield engine::NextFrame{};
}

}  // namespace Corvale::Tools::Extensions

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
  // Checked once per frame; written as a loop so a pumped run honours it too.
  do {
    co_yield engine::NextFrame{};
  } while (!(predicate && predicate()) && engine::Time::timeAsDouble() + 1e-6 < end);
}

}  // namespace Corvale::Tools::Extensions

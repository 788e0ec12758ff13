/*
 * Steps the enabled animators, then the enabled animations, and catches exceptions per component.
 * Components put themselves in these lists and remember their place in moduleSlot_.
 */
#include "engine/animation/AnimationModule.h"

#include "engine/animation/Animation.h"
#include "engine/animation/Animator.h"
#include "engine/core/Debug.h"

namespace engine {

AnimationModule* AnimationModule::Find() {
  return Engine::HasCurrent() ? Engine::Current().GetModule<AnimationModule>() : nullptr;
}

void AnimationModule::Animate(float dt) {
  // Methods called by animation events may throw; one bad object must not stop the rest.
  animators_.ForEach([&](Animator& a) {
    try {
      a.Update(dt);
    } catch (const std::exception& e) {
      Debug::LogError("Animator on '" + a.gameObject()->name() + "': " + e.what());
    }
  });
  animations_.ForEach([&](Animation& a) {
    try {
      a.Update(dt);
    } catch (const std::exception& e) {
      Debug::LogError("Animation on '" + a.gameObject()->name() + "': " + e.what());
    }
  });
  // Compacting waits until both walks are over. The lambda gives the list a reference to
  // moduleSlot_, so a component's stored index can follow when entries move.
  animators_.Compact([](Animator& a) -> int& { return a.moduleSlot_; });
  animations_.Compact([](Animation& a) -> int& { return a.moduleSlot_; });
}

}  // namespace engine

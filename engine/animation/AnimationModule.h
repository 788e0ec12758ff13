#pragma once
// AnimationModule: advances every enabled Animator and Animation component in
// the frame's animation step (after frame tasks, before OnLateUpdate), in the
// order they were enabled. Add it to the engine once, before the first frame;
// the test World has it.
#include "engine/core/ComponentList.h"
#include "engine/core/Engine.h"

namespace engine {

class Animation;
class Animator;

class AnimationModule : public EngineModule {
 public:
  /// The current engine's module, or null.
  static AnimationModule* Find();

  void Animate(float dt) override;

  std::size_t animatorCount() const { return animators_.size(); }

 private:
  friend class Animator;
  friend class Animation;
  ComponentList<Animator> animators_;
  ComponentList<Animation> animations_;
};

}  // namespace engine

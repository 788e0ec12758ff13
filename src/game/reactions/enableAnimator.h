#pragma once
// enableAnimator: switches an animation controller on when scene data calls
// enableAnim (a controller left disabled until its moment).
#include "engine/animation/Animator.h"
#include "engine/core/Component.h"

class enableAnimator : public engine::Behaviour {
 public:
  enableAnimator() = default;
  enableAnimator(const enableAnimator&) = default;

  /// Enables anim; nothing without anim.
  void enableAnim();

  // Authored.
  engine::Ref<engine::Animator> anim;
};

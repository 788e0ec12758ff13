#pragma once
// animChildLancher: fires a trigger on another object's animation controller
// (a child's, usually) when scene data calls StartChildAnimation.
#include <string>

#include "engine/animation/Animator.h"
#include "engine/core/Component.h"

class animChildLancher : public engine::Behaviour {
 public:
  animChildLancher() = default;
  animChildLancher(const animChildLancher&) = default;

  /// Fires trigger on anim; nothing without anim.
  void StartChildAnimation();

  // Authored.
  engine::Ref<engine::Animator> anim;
  std::string trigger;
};

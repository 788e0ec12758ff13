/*
 * Draws a start point over the whole state, 0 to 1, once at start, and does nothing to the
 * animation without an Animator.
 */
#include "src/game/reactions/RandomTimeAnimation.h"

#include <cstdio>

#include "engine/core/Debug.h"
#include "engine/core/GameObject.h"
#include "engine/core/Random.h"

void RandomTimeAnimation::OnStart() {
  anim = engine::Ref<engine::Animator>(gameObject()->GetComponent<engine::Animator>());
  const float start = engine::Random::Range(0.0f, 1.0f);
  if (anim) anim->Play(anim->GetCurrentAnimatorStateInfo(0).shortNameHash, 0, start);
  char value[32];
  // A fresh draw, so not the start point used above.
  std::snprintf(value, sizeof value, "%g", engine::Random::Range(0.0f, 1.0f));
  engine::Debug::Log(std::string("value:") + value);
}

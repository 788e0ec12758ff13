/*
 * Restarts whichever animation the object has: an Animator is tried first, and the legacy
 * Animation is looked at only when there is none.
 */
#include "src/game/reactions/RandomStartAnimation.h"

#include "engine/animation/Animation.h"
#include "engine/animation/Animator.h"
#include "engine/core/GameObject.h"
#include "engine/core/Random.h"

namespace Corvale::Tools {

void RandomStartAnimation::OnEnable() {
  if (PlayOnWake) PlayCurrentAnimationAtRandomTime();
}

void RandomStartAnimation::PlayCurrentAnimationAtRandomTime() {
  if (auto* animator = gameObject()->GetComponent<engine::Animator>()) {
    const int state = animator->GetCurrentAnimatorStateInfo(0).shortNameHash;
    // The state playing now is played again, so only its time changes; kEarliest keeps the draw at
    // 0.1 or later.
    animator->Play(state, 0, engine::Random::Range(kEarliest, 1.0f));
    return;
  }
  auto* animation = gameObject()->GetComponent<engine::Animation>();
  if (!animation || !animation->clip()) return;
  const auto& clip = animation->clip();
  // Started first if it has not yet (it would rewind on its own automatic start).
  if (!animation->IsPlaying(clip->name()) && animation->playAutomatically) animation->Play();
  // The time is set after Play, which would otherwise rewind it; a 2 second clip lands between 0
  // and 2.
  if (engine::AnimationState* s = animation->GetState(clip->name()))
    s->time = engine::Random::Range(0.0f, clip->length());
}

}  // namespace Corvale::Tools

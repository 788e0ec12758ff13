/*
 * Looks up the animator once at creation; without one, a press does nothing.
 */
#include "src/game/reactions/LaunchAnim.h"

#include "engine/core/GameObject.h"

void LaunchAnim::OnCreate() {
  a = engine::Ref<engine::Animator>(gameObject()->GetComponent<engine::Animator>());
}

void LaunchAnim::OnPointerDown(engine::PointerEventData&) {
  if (a) a->SetTrigger(trigger);
}

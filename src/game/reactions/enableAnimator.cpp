/*
 * Sets the enabled flag of anim, provided anim is set.
 */
#include "src/game/reactions/enableAnimator.h"

void enableAnimator::enableAnim() {
  if (anim) anim->enabled(true);
}

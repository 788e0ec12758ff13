/*
 * Switches the referenced animator on; nothing here switches it off.
 */
#include "src/game/enableAnimator.h"

void enableAnimator::enableAnim() {
  if (anim) anim->enabled(true);
}

/*
 * Passes a parameterless call on to another object's animator as a trigger.
 */
#include "src/game/animChildLancher.h"

void animChildLancher::StartChildAnimation() {
  if (anim) anim->SetTrigger(trigger);
}

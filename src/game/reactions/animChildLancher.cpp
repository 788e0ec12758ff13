/*
 * Passes a call on to SetTrigger, provided anim is set.
 */
#include "src/game/reactions/animChildLancher.h"

void animChildLancher::StartChildAnimation() {
  if (anim) anim->SetTrigger(trigger);
}

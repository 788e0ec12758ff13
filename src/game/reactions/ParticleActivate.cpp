/*
 * Switches the referenced object on; an unset reference is skipped.
 */
#include "src/game/reactions/ParticleActivate.h"

void ParticleActivate::FishActivate() {
  if (fishPrefab) fishPrefab->SetActive(true);
}

/*
 * Sets the authored object active, or does nothing without one.
 */
#include "src/game/ParticleActivate.h"

void ParticleActivate::FishActivate() {
  if (fishPrefab) fishPrefab->SetActive(true);
}

/*
 * Looks up the current object at each call and finishes it only after Activate has run.
 */
#include "src/game/PaintEnd.h"

#include "src/game/ObjectColor.h"

namespace Corvale::Fablewick {

void PaintEnd::SwitchToCamera() {
  ObjectColor* current = ObjectColor::Current();
  if (current && current->WasActivated()) current->Finish();
}

}  // namespace Corvale::Fablewick

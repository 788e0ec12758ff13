/*
 * Calls Finish on the current object only when one exists and WasActivated is true.
 */
#include "src/game/colouring/PaintEnd.h"

#include "src/game/colouring/ObjectColor.h"

namespace Corvale::Fablewick {

void PaintEnd::SwitchToCamera() {
  ObjectColor* current = ObjectColor::Current();
  if (current && current->WasActivated()) current->Finish();
}

}  // namespace Corvale::Fablewick

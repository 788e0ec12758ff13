#include "src/Registration.h"

#include "src/foundation/FoundationRegistration.h"
#include "src/game/GameRegistration.h"

namespace Corvale {
void RegisterAllTypes() {
  Tools::RegisterFoundationTypes();
  Fablewick::RegisterGameTypes();
}
}  // namespace Corvale

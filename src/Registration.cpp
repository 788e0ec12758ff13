#include "src/Registration.h"

#include "src/foundation/FoundationRegistration.h"
#include "src/game/GameRegistration.h"
#include "src/localisation/LocalisationTypes.h"

namespace Corvale {
void RegisterAllTypes() {
  Tools::RegisterFoundationTypes();
  Fablewick::RegisterGameTypes();
  Tools::RegisterLocalisationTypes();
}
}  // namespace Corvale

#include "src/Registration.h"

#include "engine/physics/PhysicsTypes.h"
#include "src/foundation/FoundationRegistration.h"
#include "src/game/GameRegistration.h"
#include "src/input/InputRegistration.h"

namespace Corvale {
void RegisterAllTypes() {
  engine::RegisterPhysicsTypes();
  Tools::RegisterFoundationTypes();
  Fablewick::RegisterGameTypes();
  Tools::RegisterInputTypes();
}
}  // namespace Corvale

#include "src/Registration.h"

#include "engine/physics/PhysicsTypes.h"
#include "src/foundation/FoundationRegistration.h"
#include "src/game/GameRegistration.h"

namespace Corvale {
void RegisterAllTypes() {
  engine::RegisterPhysicsTypes();
  Tools::RegisterFoundationTypes();
  Fablewick::RegisterGameTypes();
}
}  // namespace Corvale

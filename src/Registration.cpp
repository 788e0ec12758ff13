#include "src/Registration.h"

#include "engine/physics/PhysicsTypes.h"

namespace Corvale {
void RegisterAllTypes() {
  engine::RegisterPhysicsTypes();
}
}  // namespace Corvale

#include "src/game/GameRegistration.h"

namespace Corvale::Fablewick {

// Coordinator (targetEnd, OnStaticEnd) goes here once the type registry is in the tree.
void RegisterGameTypes() {}

}  // namespace Corvale::Fablewick

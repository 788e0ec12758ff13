#pragma once
// Registers the free-play types (the reaction service and its buttons, the
// reactive objects, the thrown ball) with the
// type registry. Called once from Corvale::RegisterAllTypes.
namespace Corvale::Fablewick {
void RegisterReactionTypes();
}

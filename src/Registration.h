#pragma once
// Registers every component and record type of the game with the engine's
// type registry. Each folder adds its own Register* call here.
namespace Corvale {
void RegisterAllTypes();
}

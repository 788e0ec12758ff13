#pragma once
// The types scenes may name (the engine's, the demo's and the game's),
// registered once at start by each of the game's programs.
namespace fablewick {

void RegisterGameTypes();

}  // namespace fablewick

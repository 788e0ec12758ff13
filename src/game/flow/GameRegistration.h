#pragma once
// Registers the component and record types of src/game with the type registry.
namespace Corvale::Fablewick {
void RegisterGameTypes();
}

#pragma once
// Registers the colouring types (palette, mixing, parts, objects) with the
// type registry. Called once from Corvale::RegisterAllTypes.
namespace Corvale::Fablewick {
void RegisterColouringTypes();
}

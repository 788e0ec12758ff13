#pragma once
// Registers the camera types (steered and cinematic cameras, their limits and
// helpers) with the type registry. Called once from Corvale::RegisterAllTypes.
namespace Corvale::Fablewick {
void RegisterCameraTypes();
}

#pragma once
// Registers the camera types (steered and cinematic cameras, their limits and
// helpers) and the occlusion and particle-tint behaviours with the type
// registry, and makes OcclusionShader's value animatable. Called once from
// Corvale::RegisterAllTypes.
namespace Corvale::Fablewick {
void RegisterCameraTypes();
}

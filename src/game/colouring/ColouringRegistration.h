#pragma once
// Registers the colouring types (palette, mixing, parts, objects, occlusion
// and particle tint) with the type registry, and makes OcclusionShader's value
// animatable. Called once from Corvale::RegisterAllTypes.
namespace Corvale::Fablewick {
void RegisterColouringTypes();
}

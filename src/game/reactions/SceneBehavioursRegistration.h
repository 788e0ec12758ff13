#pragma once
// Registers the small scene behaviours (animation, sound and effect helpers
// that scene data binds) with the type registry, each under its own name.
namespace Corvale::Fablewick {
void RegisterSceneBehaviourTypes();
}

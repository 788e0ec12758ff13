#pragma once
// The demo scene shown until the game's scenes exist: the procedural
// primitives with the demo materials under one directional light.
#include "engine/core/Engine.h"

namespace fablewick {

/// Builds the demo scene into a new active scene of engine.
void BuildDemoScene(engine::Engine& engine);

}  // namespace fablewick

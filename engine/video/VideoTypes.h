#pragma once

namespace engine {
/// Registers VideoPlayer with the type registry (once).
void RegisterVideoTypes();
}  // namespace engine

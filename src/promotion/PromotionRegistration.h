#pragma once

namespace Corvale::Lumora {
/// Registers the cross-promotion components (and the engine's video player).
void RegisterPromotionTypes();
}  // namespace Corvale::Lumora

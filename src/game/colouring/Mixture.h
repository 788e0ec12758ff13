#pragma once
// Mixture: one row of the recipe panel: two ingredient swatches and the result.
#include "engine/core/Component.h"
#include "engine/math/Math.h"

namespace engine {
class Image;
}

namespace Corvale::Fablewick {

class Mixture : public engine::Behaviour {
 public:
  Mixture() = default;
  Mixture(const Mixture&) = default;

  /// Tints color1, color2 and result; a missing image is skipped.
  void SetColors(const engine::Color& c1, const engine::Color& c2, const engine::Color& r);

  // Authored.
  engine::Ref<engine::Image> color1;
  engine::Ref<engine::Image> color2;
  engine::Ref<engine::Image> result;
};

}  // namespace Corvale::Fablewick

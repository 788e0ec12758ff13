/*
 * Passes three colours straight to the row's images and keeps no copy of them.
 */
#include "src/game/colouring/Mixture.h"

#include "engine/ui/Image.h"

namespace Corvale::Fablewick {

void Mixture::SetColors(const engine::Color& c1, const engine::Color& c2, const engine::Color& r) {
  if (color1) color1->color(c1);
  if (color2) color2->color(c2);
  if (result) result->color(r);
}

}  // namespace Corvale::Fablewick

/*
 * Copies a painter colour into the particle system's start colour once per enable; a later
 * selection or mix does not show until the next enable.
 */
#include "src/game/colouring/ParticleColor.h"

#include "engine/core/GameObject.h"
#include "engine/particles/ParticleSystem.h"
#include "src/game/colouring/Painter.h"

namespace Corvale::Fablewick {

void ParticleColor::OnEnable() {
  auto* ps = gameObject()->GetComponent<engine::ParticleSystem>();
  Painter* painter = Painter::Instance();
  if (!ps || !painter) return;
  engine::Color c;
  switch (typeColor) {
    case ColorType::SelectedColor:
      c = painter->CurrentColor();
      break;
    case ColorType::MixColor:
      c = painter->LastMixedColor();
      break;
    // A value outside the enum leaves the start colour untouched.
    default:
      return;
  }
  ps->main().startColor = engine::ParticleSystem::MinMaxGradient(c);
}

}  // namespace Corvale::Fablewick

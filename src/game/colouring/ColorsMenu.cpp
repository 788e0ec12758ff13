/*
 * Picks random palette colours and passes paint feedback to the TouchCovfefe that OnCreate finds
 * on the same object.
 */
#include "src/game/colouring/ColorsMenu.h"

#include "engine/core/GameObject.h"
#include "engine/core/Random.h"
#include "src/input/TouchCovfefe.h"

namespace Corvale::Fablewick {

void ColorsMenu::OnCreate() {
  cofee = gameObject()->GetComponent<Corvale::Tools::TouchCovfefe>();
}

engine::Color ColorsMenu::GetColor() const {
  // Must precede the draw: the index comes from the list's size, and an empty list has no entry.
  if (colors.empty()) return engine::Color(1, 0, 1, 1);
  const int n = static_cast<int>(colors.size());
  return colors[static_cast<std::size_t>(engine::Random::Range(0, n))];
}

void ColorsMenu::PaintHere(const engine::Vector3& pos) {
  if (!cofee) return;
  for (std::int32_t c : onPaintSound) cofee->StartAudio(c);
  for (std::int32_t c : onPaintParticle) cofee->StartParticle(c, pos);
}

}  // namespace Corvale::Fablewick

#pragma once
// ColorsMenu: the simple palette of the decorated menu objects: random colours
// and the feedback of a recolouring touch. Shared as ColorsMenu::Instance().
#include <cstdint>
#include <vector>

#include "engine/math/Math.h"
#include "src/foundation/MonoSingleton.h"

namespace Corvale::Tools {
class TouchCovfefe;
}

namespace Corvale::Fablewick {

class ColorsMenu : public Corvale::Tools::MonoSingleton<ColorsMenu> {
 public:
  static constexpr const char* kFullTypeName = "Corvale.Fablewick.ColorsMenu";

  ColorsMenu() = default;
  ColorsMenu(const ColorsMenu&) = default;

  /// A uniformly random entry of colors; magenta when there is none.
  engine::Color GetColor() const;
  /// Starts every sound case, then every particle case at pos; silent without cofee.
  void PaintHere(const engine::Vector3& pos);

  void OnCreate() override;

  // Authored.
  std::vector<engine::Color> colors;
  std::vector<std::int32_t> onPaintSound;
  std::vector<std::int32_t> onPaintParticle;

 private:
  engine::Ref<Corvale::Tools::TouchCovfefe> cofee;
};

}  // namespace Corvale::Fablewick

#pragma once
// MenuFoldUnfold: the level carousel of the main menu. One group of animated
// items per level; the group of levelsOrder[current] is unfolded, the others
// folded. Each item plays its fold or unfold trigger after its own random
// delay (drawn from `delay`), so the scenery pops up piece by piece, and an
// unfold gives the group's menu objects fresh colours at once.
//
// A turn takes two calls, usually animation events of the turn: TurnX(1) at
// its start folds the level shown, TurnX(0) at its end moves `current` (wrapping
// both ways) and unfolds the new level. Sets the target frame rate to 30.
//
// Coming home from a level, the carousel opens on that level: the home button
// tells CameFrom the scene it leaves, and the next menu starts there.
#include <cstdint>
#include <map>
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "src/foundation/AnimatorSeam.h"
#include "src/foundation/MinMaxSlider.h"

namespace Corvale::Fablewick {

class ObjectMenu;

class MenuFoldUnfold : public engine::Behaviour {
 public:
  enum class Levels : std::int32_t { Forest = 0, Underwater = 1, Candy = 2, Farm = 3 };

  MenuFoldUnfold() = default;
  MenuFoldUnfold(const MenuFoldUnfold&) = default;

  /// Folds (activate false) or unfolds (true) one level's group.
  void SetLevel(Levels level, bool activate);
  /// start >= 1: fold the level shown; start <= 0: step one level and unfold it.
  void TurnLeft(std::int32_t start);
  void TurnRight(std::int32_t start);

  std::int32_t Current() const { return current; }

  /// Remembers the scene the child leaves for the menu (for the rest of the
  /// run); a menu starting later shows that level first if it is one of its own.
  static void CameFrom(const std::string& scene);

  void OnStart() override;

  // Authored.
  std::vector<Levels> levelsOrder{Levels::Forest, Levels::Underwater, Levels::Farm, Levels::Candy};
  std::string triggerFold;
  std::string triggerUnfold;
  Corvale::Tools::MinMaxSlider delay{0, 5, 0, 1};
  std::vector<engine::Ref<Corvale::Tools::Animator>> forestItems;
  std::vector<engine::Ref<Corvale::Tools::Animator>> underwaterItems;
  std::vector<engine::Ref<Corvale::Tools::Animator>> farmItems;
  std::vector<engine::Ref<Corvale::Tools::Animator>> candyItems;

 private:
  const std::vector<engine::Ref<Corvale::Tools::Animator>>* Group(Levels level) const;
  void Turn(std::int32_t start, int step);

  std::map<std::int32_t, std::vector<engine::Ref<ObjectMenu>>> cor;
  std::int32_t current = 0;
};

}  // namespace Corvale::Fablewick

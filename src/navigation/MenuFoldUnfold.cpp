/*
 * Shows one level's group of animated items at a time and decides which level that is. OnStart
 * indexes the ObjectMenu components under each item by the item's instance ID, picks the starting
 * level and puts each listed group in its state. From then on TurnLeft and TurnRight go through
 * Turn, which ends in SetLevel. SetLevel starts one timer per item on the CoroutineHolder and
 * looks up the menu objects to recolour in that index.
 */
#include "src/navigation/MenuFoldUnfold.h"

#include <algorithm>
#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/core/Random.h"
#include "engine/services/Application.h"
#include "src/foundation/CoroutineHolder.h"
#include "src/foundation/GameActions.h"
#include "src/foundation/RunStatic.h"
#include "src/game/colouring/ObjectMenu.h"

namespace Corvale::Fablewick {

using Corvale::Tools::Animator;
using Corvale::Tools::CoroutineHolder;
using Corvale::Tools::GameActions;

namespace {
struct LastLevel {
  std::string scene;
};
LastLevel& Last() {
  static Corvale::Tools::RunStatic<LastLevel> last;
  return last.Get();
}

// A level's scene is named as the level.
const char* SceneOf(MenuFoldUnfold::Levels level) {
  switch (level) {
    case MenuFoldUnfold::Levels::Forest:
      return "Forest";
    case MenuFoldUnfold::Levels::Underwater:
      return "Underwater";
    case MenuFoldUnfold::Levels::Candy:
      return "Candy";
    case MenuFoldUnfold::Levels::Farm:
      return "Farm";
  }
  return "";
}
}  // namespace

void MenuFoldUnfold::CameFrom(const std::string& scene) {
  Last().scene = scene;
}

const std::vector<engine::Ref<Animator>>* MenuFoldUnfold::Group(Levels level) const {
  switch (level) {
    case Levels::Forest:
      return &forestItems;
    case Levels::Underwater:
      return &underwaterItems;
    case Levels::Candy:
      return &candyItems;
    case Levels::Farm:
      return &farmItems;
  }
  return nullptr;
}

void MenuFoldUnfold::OnStart() {
  engine::Application::targetFrameRate(30);
  for (auto* items : {&forestItems, &farmItems, &underwaterItems, &candyItems})
    for (const engine::Ref<Animator>& item : *items) {
      if (!item) continue;
      // Cleared before filling, so an item listed twice still has its menu objects once.
      auto& found = cor[item->GetInstanceID()];
      found.clear();
      for (ObjectMenu* m : GameActions::GetComponentsHierarchy<ObjectMenu>(item->transform()))
        found.emplace_back(m);
    }
  if (levelsOrder.empty()) return;
  // The loop runs to the end, so if a level is listed twice its last place wins. A scene that
  // matches no listed level leaves current as it was.
  for (std::size_t i = 0; i < levelsOrder.size(); ++i)
    if (!Last().scene.empty() && Last().scene == SceneOf(levelsOrder[i]))
      current = static_cast<std::int32_t>(i);
  current = std::clamp<std::int32_t>(current, 0, static_cast<std::int32_t>(levelsOrder.size()) - 1);
  // The level about to unfold is not folded first: its late fold timers would
  // fold items that had already popped up.
  const Levels shown = levelsOrder[static_cast<std::size_t>(current)];
  for (Levels level : levelsOrder)
    if (level != shown) SetLevel(level, false);
  SetLevel(shown, true);
}

void MenuFoldUnfold::SetLevel(Levels level, bool activate) {
  const std::string& trigger = activate ? triggerUnfold : triggerFold;
  const std::vector<engine::Ref<Animator>>* group = Group(level);
  if (!group) return;
  for (const engine::Ref<Animator>& item : *group) {
    const float wait = engine::Random::Range(delay.min, delay.max);
    // The timer may end after this component or the item is gone, so it holds its own copies:
    // capturing trigger by value copies the string behind the reference, and target is tested only
    // when the timer fires.
    engine::Ref<Animator> target = item;
    CoroutineHolder::HoldCoroutine(GameActions::Timer(wait, [target, trigger]() {
      if (target) GameActions::PlayAnimations(target.get(), trigger);
    }));
  }
  if (!activate) return;
  for (const engine::Ref<Animator>& item : *group) {
    if (!item) continue;
    // Only items present when OnStart ran have an entry; one assigned later is animated but gets
    // no fresh colours.
    auto it = cor.find(item->GetInstanceID());
    if (it == cor.end()) continue;
    for (const engine::Ref<ObjectMenu>& m : it->second)
      if (m) m->Unfold();
  }
}

void MenuFoldUnfold::Turn(std::int32_t start, int step) {
  if (levelsOrder.empty()) return;
  const auto n = static_cast<double>(levelsOrder.size());
  current = std::clamp<std::int32_t>(current, 0, static_cast<std::int32_t>(levelsOrder.size()) - 1);
  if (start <= 0) {
    // Floating-point repeat: wraps below zero as well as past the end.
    const double moved = static_cast<double>(current + step);
    // With four levels, stepping left from 0 gives moved = -1; floor(-0.25) is -1, and -1 + 4 = 3.
    // Stepping right from 3 gives 4 - 4 = 0. The integer % would leave -1, which is no valid
    // index.
    current = static_cast<std::int32_t>(moved - std::floor(moved / n) * n);
    SetLevel(levelsOrder[static_cast<std::size_t>(current)], true);
  } else {
    // Folding leaves current alone, so the later call with 0 steps on from the level just folded.
    // The direction matters only in that second call.
    SetLevel(levelsOrder[static_cast<std::size_t>(current)], false);
  }
}

void MenuFoldUnfold::TurnLeft(std::int32_t start) {
  Turn(start, -1);
}

void MenuFoldUnfold::TurnRight(std::int32_t start) {
  Turn(start, 1);
}

}  // namespace Corvale::Fablewick

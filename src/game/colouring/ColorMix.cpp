/*
 * Builds the recipe rows once, at creation, from a local copy of the painter's recipes, and ties
 * touch input to the panel's enabled state. OnEnable pauses the touch manager; both OnDisable and
 * OnDestroy resume it. The painter and toCopy must exist when OnCreate runs, since without either
 * no row is filled.
 */
#include "src/game/colouring/ColorMix.h"

#include <vector>

#include "engine/core/Debug.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Random.h"
#include "engine/core/Transform.h"
#include "src/foundation/GameActions.h"
#include "src/foundation/extensions/ListExtensions.h"
#include "src/game/colouring/Mixture.h"
#include "src/game/colouring/Painter.h"
#include "src/input/TouchEventManager.h"

namespace Corvale::Fablewick {

void ColorMix::OnCreate() {
  Painter* painter = Painter::Instance();
  if (!painter || !toCopy) return;
  std::vector<ColorResult> recipes = painter->Result();  // the painter's order stays
  if (random) {
    engine::RandomGenerator rand;
    // Shuffled before the list is cut to n, so random decides which recipes appear as well as
    // their order.
    Corvale::Tools::Extensions::Shuffle(recipes, rand);
  }
  const int count = static_cast<int>(recipes.size());
  // With 5 recipes, instances 3 gives 3 rows, 0 or 9 gives 5, and -1 gives 0, which leaves toCopy
  // as authored.
  const int n = (instances == 0 || instances > count) ? count : (instances < 0 ? 0 : instances);
  for (int i = 0; i < n; ++i) {
    engine::GameObject* row =
        i == 0 ? toCopy.get() : engine::Instantiate(toCopy.get(), transform());
    if (!row) continue;
    const ColorResult& r = recipes[static_cast<std::size_t>(i)];
    row->name("Mixture(" + r.iprimary + " + " + r.isecondary + " = " + r.iresult + ")");
    if (auto* m = Corvale::Tools::GameActions::GetComponentHierarchy<Mixture>(row->transform()))
      m->SetColors(painter->GetColor(r.iprimary), painter->GetColor(r.isecondary),
                   painter->GetColor(r.iresult));
  }
}

void ColorMix::OnEnable() {
  if (auto* m = Corvale::Tools::TouchEventManager::Instance()) m->Pause();
}

namespace {
// Finds the manager without making one: this runs during teardown too.
void ResumeTouches() {
  using Manager = Corvale::Tools::TouchEventManager;
  if (Manager* m = Corvale::Tools::MonoStatic<Manager>::Instance()) m->Resume();
}
}  // namespace

void ColorMix::OnDisable() {
  // Also runs before destruction; resuming twice is harmless.
  ResumeTouches();
}

void ColorMix::OnDestroy() {
  ResumeTouches();
}

}  // namespace Corvale::Fablewick

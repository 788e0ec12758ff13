/*
 * Picks the screen's sample count from an explicit choice or, without one, from the scene list.
 */
#include "src/game/flow/GameQuality.h"

#include <algorithm>

namespace Corvale::Fablewick {

int GameQuality::ScreenSamples(const std::string& scene, const std::vector<std::string>& sceneList,
                               int chosen) {
  // A choice of 1 becomes 0; 2, 4 and 8 pass unchanged.
  if (chosen != kNotChosen) return chosen <= 1 ? 0 : chosen;
  const bool listed = std::find(sceneList.begin(), sceneList.end(), scene) != sceneList.end();
  return listed ? kGameSamples : 0;
}

bool GameQuality::IsSampleCount(int n) {
  return n == 0 || n == 1 || n == 2 || n == 4 || n == 8;
}

}  // namespace Corvale::Fablewick

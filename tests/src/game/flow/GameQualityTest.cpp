// The screen's samples: the game's scenes get its smooth edges, other scenes
// the engine's default, and a choice on the command line wins either way.
#include "src/game/flow/GameQuality.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using Corvale::Fablewick::GameQuality;

TEST(GameQuality, TheGamesScenesAreSmoothOthersRunAtTheDefaultUnlessChosen) {
  const std::vector<std::string> list = {"Start", "Menu", "Forest", "tests/Transit"};
  struct Case {
    std::string scene;
    int chosen;
    int samples;
  };
  const Case cases[] = {
      {"Forest", GameQuality::kNotChosen, 4},
      {"tests/Transit", GameQuality::kNotChosen, 4},
      {"Demo", GameQuality::kNotChosen, 0},
      {"tests/Cameras", GameQuality::kNotChosen, 0},
      {"forest", GameQuality::kNotChosen, 0},  // names are exact
      {"Forest", 0, 0},
      {"Forest", 1, 0},
      {"Forest", 8, 8},
      {"Demo", 4, 4},
      {"Demo", 2, 2},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.scene + " chosen " + std::to_string(c.chosen));
    EXPECT_EQ(GameQuality::ScreenSamples(c.scene, list, c.chosen), c.samples);
  }
  // Without a scene list nothing is the game's.
  EXPECT_EQ(GameQuality::ScreenSamples("Forest", {}), 0);
}

TEST(GameQuality, TheCommandLineTakesOnlySampleCountsTheRendererHas) {
  for (int n : {0, 1, 2, 4, 8}) EXPECT_TRUE(GameQuality::IsSampleCount(n)) << n;
  for (int n : {-1, 3, 5, 16, 1000}) EXPECT_FALSE(GameQuality::IsSampleCount(n)) << n;
}

}  // namespace

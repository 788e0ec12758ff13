/*
 * Checks that the water effect puts its frames on the projector's material in order and at the set
 * rate, stops when disabled, and logs a lack of frames once. The tests read the shown texture back
 * from the material and translate it into a frame number.
 */
#include "src/game/reactions/WaterEffect.h"

#include "engine/render/Material.h"
#include "tests/src/game/reactions/SceneBehaviourFixture.h"

using namespace scenetest;

namespace {

const char* kWater = R"({"name": "Water", "components": [
    {"type": "Projector", "fields": {"material": "materials/Caustics.material.json"}},
    {"type": "WaterEffect", "fields": {"fps": 10, "frames": [
        "textures/caustics/caustics_0.png", "textures/caustics/caustics_1.png",
        "textures/caustics/caustics_2.png"]}}]})";

// Which of the effect's frames the projector shows.
int Shown(WaterEffect* w) {
  // Gives -1 when the material holds a texture that is not among the frames, so a foreign texture
  // cannot pass for frame 0.
  auto tex = w->projector->material->GetTexture("_ShadowTex");
  for (std::size_t i = 0; i < w->frames.size(); ++i)
    if (w->frames[i] == tex) return static_cast<int>(i);
  return -1;
}

}  // namespace

TEST(WaterEffect, ThreeFramesCycleZeroOneTwoZeroAtItsRate) {
  World world;
  Load(world, kWater);
  auto* water = Get<WaterEffect>(world, "Water");
  world.Step();
  ASSERT_TRUE(water->projector);
  ASSERT_EQ(water->frames.size(), 3u);
  EXPECT_EQ(Shown(water), 0);
  // frameIndex is the frame to show next, so it is already 1 while frame 0 is visible.
  EXPECT_EQ(water->frameIndex, 1);
  // At 10 fps a frame lasts 0.1 s; the half-frame offset keeps the samples away from the moments
  // of change, where rounding could decide the result.
  world.StepSeconds(0.05f);  // then read in the middle of each tenth of a second
  std::vector<int> seen;
  for (int i = 0; i < 7; ++i) {
    seen.push_back(Shown(water));
    world.StepSeconds(0.1f);
  }
  EXPECT_EQ(seen, (std::vector<int>{0, 1, 2, 0, 1, 2, 0}));
}

TEST(WaterEffect, StopsWithItsBehaviourAndWithoutFramesSaysSoOnce) {
  World world;
  Load(world, kWater);
  auto* water = Get<WaterEffect>(world, "Water");
  world.StepSeconds(0.05f);
  water->enabled(false);
  const int held = Shown(water);
  // One second is ten frames, and ten steps through a cycle of three end one frame further on, so
  // an effect still running would not land on the held frame.
  world.StepSeconds(1.0f);
  EXPECT_EQ(Shown(water), held);

  World bare;
  Load(bare, R"({"name": "Dry", "components": [{"type": "WaterEffect"}]})");
  bare.StepSeconds(0.5f);
  EXPECT_EQ(bare.LogCount("has no frames"), 1);
  EXPECT_EQ(Get<WaterEffect>(bare, "Dry")->frameIndex, 0);
}

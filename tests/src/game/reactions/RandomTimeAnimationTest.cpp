/*
 * Checks over twenty seeds that RandomTimeAnimation moves the current animator state to a random
 * point and logs one line, and that it still logs when there is no Animator.
 */
#include "src/game/reactions/RandomTimeAnimation.h"

#include "tests/src/game/reactions/SceneBehaviourFixture.h"

using namespace scenetest;

TEST(RandomTimeAnimation, StartsTheCurrentStateAtARandomPointAndLogsItsValueLine) {
  float lowest = 1, highest = 0;
  for (unsigned seed = 1; seed <= 20; ++seed) {
    World::Options o;
    o.seed = seed;
    World world(o);
    Load(world, R"({"name": "Fish", "components": [
        {"type": "Animator", "fields": {"runtimeAnimatorController": "scenes/tests/Swim.controller.json"}},
        {"type": "RandomTimeAnimation"}]})");
    // The jump and the log line are looked at after one frame, so the time read below includes
    // that frame's playback.
    world.Step();
    auto* r = Get<RandomTimeAnimation>(world, "Fish");
    ASSERT_TRUE(r->anim);
    // One frame on from the jump.
    const float t = r->anim->GetCurrentAnimatorStateInfo(0).normalizedTime;
    lowest = std::min(lowest, t);
    highest = std::max(highest, t);
    EXPECT_EQ(world.LogCount("value:"), 1);
  }
  EXPECT_GT(highest - lowest, 0.5f);
  // The extra 0.01 covers the frame played after a jump close to the end.
  EXPECT_LE(highest, 1.0f + 0.01f);
}

TEST(RandomTimeAnimation, WithoutAControllerItOnlyLogs) {
  World world;
  Load(world, R"({"name": "Rock", "components": [{"type": "RandomTimeAnimation"}]})");
  world.Step();
  EXPECT_EQ(world.LogCount("value:"), 1);
  EXPECT_TRUE(world.Errors().empty());
}

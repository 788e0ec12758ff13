/*
 * Loads animated objects under a series of random seeds and looks at where RandomStartAnimation
 * makes them begin. One seed gives one sample, so each test builds a new world per seed and keeps
 * the lowest and highest start, checking both the limits and the spread. An Animator is measured
 * in normalized time, from 0 to 1 over the state, and a legacy Animation in seconds.
 */
#include "src/game/reactions/RandomStartAnimation.h"

#include "engine/animation/Animation.h"
#include "engine/animation/Animator.h"
#include "tests/src/game/reactions/SceneBehaviourFixture.h"

using namespace scenetest;
using Corvale::Tools::RandomStartAnimation;

namespace {

const char* kFish = R"({"name": "Fish", "components": [
    {"type": "Animator", "fields": {"runtimeAnimatorController": "scenes/tests/Swim.controller.json"}},
    {"type": "Corvale.Tools.RandomStartAnimation"}]})";

}  // namespace

TEST(RandomStartAnimation, NeverStartsAControllersStateBeforeTenPercent) {
  float lowest = 1, highest = 0;
  for (unsigned seed = 1; seed <= 40; ++seed) {
    World::Options o;
    o.seed = seed;
    World world(o);
    Load(world, kFish);
    auto* a = Get<engine::Animator>(world, "Fish");
    // Read straight after loading with no step in between, so the jump must already have happened
    // and no playback time is mixed in.
    const engine::AnimatorStateInfo info = a->GetCurrentAnimatorStateInfo(0);
    EXPECT_TRUE(info.IsName("Swim"));
    lowest = std::min(lowest, info.normalizedTime);
    highest = std::max(highest, info.normalizedTime);
  }
  EXPECT_GE(lowest, RandomStartAnimation::kEarliest);
  EXPECT_LE(highest, 1.0f);
  // Starts between 0.1 and 1 can differ by up to 0.9, while a constant start would give a
  // difference of 0.
  EXPECT_GT(highest - lowest, 0.5f);  // spread over the range, not one value
}

TEST(RandomStartAnimation, ALegacyAnimationStartsAnywhereInItsDefaultClip) {
  const char* kLegacy = R"({"name": "Weed", "components": [
      {"type": "Animation", "fields": {"clip": "scenes/tests/Sway.anim.json"}},
      {"type": "Corvale.Tools.RandomStartAnimation"}]})";
  // The time here is in seconds, so lowest begins at 10, above the 3 second limit checked below,
  // and the first sample replaces it.
  float lowest = 10, highest = 0;
  for (unsigned seed = 1; seed <= 20; ++seed) {
    World::Options o;
    o.seed = seed;
    World world(o);
    Load(world, kLegacy);
    auto* anim = Get<engine::Animation>(world, "Weed");
    ASSERT_TRUE(anim->isPlaying());
    const float t = anim->GetState(anim->clip()->name())->time;
    lowest = std::min(lowest, t);
    highest = std::max(highest, t);
    world.Step();  // the automatic start did not rewind it
    // A rewind would leave the time near one deltaTime instead of t plus one deltaTime.
    EXPECT_NEAR(anim->GetState(anim->clip()->name())->time, t + world.deltaTime(), 1e-4f);
  }
  EXPECT_GE(lowest, 0.0f);
  EXPECT_LE(highest, 3.0f);
  EXPECT_GT(highest - lowest, 1.0f);
}

TEST(RandomStartAnimation, PlayOnWakeOffLeavesTheStartAloneAndNoAnimationIsFine) {
  World world;
  // Rock has neither an Animator nor an Animation, so its component finds nothing to start.
  Load(world, R"({"name": "Fish", "components": [
    {"type": "Animator", "fields": {"runtimeAnimatorController": "scenes/tests/Swim.controller.json"}},
    {"type": "Corvale.Tools.RandomStartAnimation", "fields": {"PlayOnWake": false}}]},
    {"name": "Rock", "components": [{"type": "Corvale.Tools.RandomStartAnimation"}]})");
  auto* a = Get<engine::Animator>(world, "Fish");
  EXPECT_FLOAT_EQ(a->GetCurrentAnimatorStateInfo(0).normalizedTime, 0);
  // Bound by scene data, it jumps.
  Get<RandomStartAnimation>(world, "Fish")->PlayCurrentAnimationAtRandomTime();
  // The explicit call jumps even with PlayOnWake off, and it keeps to the same ten percent
  // minimum.
  EXPECT_GE(a->GetCurrentAnimatorStateInfo(0).normalizedTime, 0.1f);
  world.Step();
  EXPECT_TRUE(world.Errors().empty());
}

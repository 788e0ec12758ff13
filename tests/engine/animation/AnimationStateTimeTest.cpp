// The legacy animation's clip state time: where a clip is, and where it jumps to.
#include <gtest/gtest.h>

#include "engine/animation/Animation.h"
#include "engine/animation/AnimationClip.h"
#include "engine/assets/Json.h"
#include "engine/core/Transform.h"
#include "engine/testing/World.h"

using engine::Animation;
using engine::AnimationClip;
using engine::GameObject;
using engine::testing::World;

namespace {

// Two seconds, x from 0 to 2; looping when asked.
std::shared_ptr<const AnimationClip> Slide(bool loop) {
  // The curve rises by one unit per second, so the x position equals the clip time and the tests
  // can read one from the other.
  return AnimationClip::FromJson(
      engine::Json::parse(std::string(R"({"name": "Slide", "loop": )") + (loop ? "true" : "false") +
                          R"(, "curves": [{"property": "localPosition.x",
      "keys": [{"time": 0, "value": 0}, {"time": 2, "value": 2}]}]})"),
      "slide");
}

// The object is also passed back through out, for tests that look at its position.
Animation* Build(World& world, bool loop, GameObject** out) {
  Animation* anim = nullptr;
  world.LoadScene("Legacy", [&](engine::Scene&) {
    *out = GameObject::New("Slider");
    anim = (*out)->AddComponent<Animation>();
    anim->clip(Slide(loop));
  });
  return anim;
}

}  // namespace

TEST(AnimationStateTime, TimeAdvancesAndAJumpPosesFromThere) {
  World world;
  GameObject* go = nullptr;
  Animation* anim = Build(world, false, &go);
  // Looks the state up by the clip's own name, which is Slide.
  engine::AnimationState* s = anim->GetState(anim->clip()->name());
  ASSERT_NE(s, nullptr);
  EXPECT_FLOAT_EQ(s->length(), 2.0f);
  world.StepSeconds(0.5f);
  EXPECT_NEAR(s->time, 0.5f, 0.02f);
  // 0.5 s of 2 s is a quarter.
  EXPECT_NEAR(s->normalizedTime(), 0.25f, 0.01f);
  s->time = 1.5f;
  world.Step();
  // The step adds its delta to the new time before posing, so x is 1.5 plus one frame.
  EXPECT_NEAR(go->transform()->localPosition().x, 1.5f + world.deltaTime(), 1e-3f);
  // Setting the normalized time writes the time as well: 0.1 of 2 s is 0.2 s.
  s->normalizedTime(0.1f);
  EXPECT_FLOAT_EQ(s->time, 0.2f);
}

// The two cases differ only in the Stop before Play. Without it the time set to 1.2 s is kept;
// with it the clip goes back to 0.
TEST(AnimationStateTime, PlayKeepsThePlayingClipsTimeAndRewindsAStoppedOne) {
  struct Case {
    const char* name;
    bool stopFirst;
    float expected;  // time right after Play
  };
  const Case cases[] = {{"playing: goes on", false, 1.2f}, {"stopped: from the start", true, 0}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    World world;
    GameObject* go = nullptr;
    Animation* anim = Build(world, true, &go);
    world.Step();
    anim->GetState("Slide")->time = 1.2f;
    if (c.stopFirst) anim->Stop();
    EXPECT_TRUE(anim->Play());
    // Read with no step in between, so the value is what Play itself left.
    EXPECT_FLOAT_EQ(anim->GetState("Slide")->time, c.expected);
    EXPECT_TRUE(anim->isPlaying());
  }
}

TEST(AnimationStateTime, AnEndedClipPlaysAgainFromItsStart) {
  World world;
  GameObject* go = nullptr;
  Animation* anim = Build(world, false, &go);
  // Runs past the 2 s end of the clip that does not loop, which leaves x at its last key.
  world.StepSeconds(2.5f);
  EXPECT_FALSE(anim->isPlaying());
  EXPECT_NEAR(go->transform()->localPosition().x, 2.0f, 1e-4f);
  anim->Play();
  world.Step();
  // One frame after the restart x equals one delta, so the clip began at 0 and not at its end.
  EXPECT_NEAR(go->transform()->localPosition().x, world.deltaTime(), 1e-3f);
}

/*
 * Checks that a shadow takes its locked axes from lockedPosition and the others from its target,
 * and that it holds its rotation. Both tests fill the axis names into one scene text, move or
 * destroy the ball, step the world and read the shadow's transform.
 */
#include "src/game/reactions/ShadowFollow.h"

#include "engine/core/Transform.h"
#include "tests/src/game/reactions/SceneBehaviourFixture.h"

using namespace scenetest;
using Corvale::Fablewick::ShadowFollow;

namespace {

// The locked position differs from both ball positions on every axis, so each coordinate of a
// result tells where it came from.
const char* kScene = R"(
  {"name": "Ball", "id": "ball", "transform": {"position": [1, 2, 3]}},
  {"name": "Shadow", "transform": {"rotation": [90, 0, 0]},
   "components": [{"type": "Corvale.Fablewick.ShadowFollow",
                   "fields": {"target": {"ref": "ball"}, "lockedPosition": [7, 0.1, 9], "axisLocked": "%s"}}]})";

// Works on a copy, so the template can be filled again for the next case. The placeholder must be
// present: without it find gives npos and replace throws.
std::string SceneWith(const std::string& axes) {
  std::string s = kScene;
  return s.replace(s.find("%s"), 2, axes);
}

}  // namespace

TEST(ShadowFollow, LockedAxesStayAndTheOthersFollowTheTarget) {
  struct Case {
    const char* axes;
    Vector3 expected;  // with the ball moved to (4, 5, 6)
  };
  const Case cases[] = {
      {"XZ", {7, 5, 9}},      // follows the height only
      {"Y", {4, 0.1f, 6}},    // the default: horizontal, at a fixed height
      {"XYZ", {7, 0.1f, 9}},  // does not move at all
      {"X", {7, 5, 6}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.axes);
    World world;
    Load(world, SceneWith(c.axes));
    // Moved after loading, so a shadow that had kept the ball's first position (1, 2, 3) would
    // fail. For "X" the result is 7 from the lock, then 5 and 6 from the ball.
    world.Find("Ball")->transform()->position({4, 5, 6});
    world.Step();
    GameObject* shadow = world.Find("Shadow");
    EXPECT_NEAR(glm::distance(shadow->transform()->position(), c.expected), 0, 1e-5f);
  }
}

TEST(ShadowFollow, KeepsTheRotationItHadWhenEnabledAndWaitsWithoutATarget) {
  World world;
  Load(world, SceneWith("Y"));
  auto* follow = Get<ShadowFollow>(world, "Shadow");
  GameObject* shadow = follow->gameObject();
  EXPECT_EQ(follow->axisLocked, ShadowFollow::LockAxis::Y);
  // Overwrites the authored rotation; a single step must bring (90, 0, 0) back.
  shadow->transform()->rotation(engine::Euler(0, 45, 0));
  world.Step();
  EXPECT_NEAR(engine::Angle(shadow->transform()->rotation(), engine::Euler(90, 0, 0)), 0, 1e-3f);
  engine::Destroy(world.Find("Ball"));
  world.Step();
  // With the ball gone the shadow must stay where it is put. Height 3 also shows that the locked
  // height of 0.1 is no longer applied.
  shadow->transform()->position({3, 3, 3});
  world.Step(2);
  EXPECT_EQ(shadow->transform()->position(), Vector3(3, 3, 3));
  EXPECT_TRUE(world.Errors().empty());
}

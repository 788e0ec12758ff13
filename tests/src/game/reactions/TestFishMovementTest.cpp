/*
 * Runs two scene behaviours headless and checks how they turn and move their objects. The fish
 * test follows newPosition step by step, treating a change of it as the choice of a new goal, and
 * then compares the heading. The billboard test compares rotations before and after its camera
 * turns.
 */
#include "src/game/reactions/TestFishMovement.h"

#include <cmath>

#include "engine/core/Transform.h"
#include "tests/src/game/reactions/SceneBehaviourFixture.h"

using namespace scenetest;

TEST(TestFishMovement, SwimsTowardsGoalsInsideTheSquareAndFacesThem) {
  World world;
  Load(world, R"({"name": "Fish", "components": [{"type": "TestFishMovement"}]})");
  auto* fish = Get<TestFishMovement>(world, "Fish");
  EXPECT_FLOAT_EQ(fish->speed, 1.5f);
  EXPECT_FLOAT_EQ(fish->rotateSpeed, 5.0f);
  // The first goal is read only after one step has run.
  world.Step();
  engine::Transform* t = fish->transform();
  int goals = 0;
  Vector3 goal = fish->newPosition;
  for (int i = 0; i < 60 * 20; ++i) {
    ASSERT_LE(std::fabs(fish->newPosition.x), 5.0f);
    ASSERT_LE(std::fabs(fish->newPosition.y), 5.0f);
    ASSERT_EQ(fish->newPosition.z, 0);
    // Measured in the XY plane before the step, because the step may both move the fish and
    // replace the goal.
    const float before = glm::length(engine::Vector2(goal - t->position()));
    world.Step();
    // While the goal stays the same, the distance may not grow beyond rounding. When it changes,
    // the distance to the old goal must have been below 1.0, with 0.2 of slack for the movement
    // within a step.
    if (fish->newPosition != goal) {
      // A new goal only once the fish came within 1.0 of the old one.
      EXPECT_LT(before, 1.0f + 0.2f);
      goal = fish->newPosition;
      ++goals;
    } else {
      EXPECT_LE(glm::length(engine::Vector2(goal - t->position())), before + 1e-4f);
    }
  }
  EXPECT_GT(goals, 3);
  // Facing: the fish's up axis turns towards the goal (angle about the back axis).
  world.StepSeconds(0.5f);
  Vector3 to = fish->newPosition - t->position();
  // The arguments are x, then y, so the angle runs from the up axis towards the right: (0, 1)
  // gives 0 and (1, 0) gives 90 degrees.
  const float want = std::atan2(to.x, to.y) * engine::kRad2Deg;
  const Vector3 up = t->rotation() * Vector3(0, 1, 0);
  const float have = std::atan2(up.x, up.y) * engine::kRad2Deg;
  // DeltaAngle wraps round the circle: 170 and -170 are 20 degrees apart, not 340. The wide limit
  // allows for a turn still under way.
  EXPECT_LT(std::fabs(engine::Mathf::DeltaAngle(have, want)), 45.0f);
}

// The card must copy the camera's rotation, not aim at its position, so its place at (4, 1, 2) has
// no effect on the result. The object without a camera keeps its own rotation.
TEST(CameraFacingBillboard, FacesTheWayTheCameraLooks) {
  World world;
  Load(world, R"({"name": "Cam", "id": "cam", "transform": {"rotation": [20, 30, 0]},
      "components": [{"type": "Camera", "id": "c"}]},
    {"name": "Card", "transform": {"position": [4, 1, 2]},
     "components": [{"type": "CameraFacingBillboard", "fields": {"m_Camera": {"ref": "c"}}}]},
    {"name": "Lost", "transform": {"rotation": [0, 10, 0]},
     "components": [{"type": "CameraFacingBillboard"}]})");
  world.Step();
  EXPECT_LT(engine::Angle(world.Find("Card")->transform()->rotation(), engine::Euler(20, 30, 0)),
            0.01f);
  EXPECT_LT(engine::Angle(world.Find("Lost")->transform()->rotation(), engine::Euler(0, 10, 0)),
            0.01f);
  world.Find("Cam")->transform()->rotation(engine::Euler(0, -90, 0));
  world.Step();
  EXPECT_LT(engine::Angle(world.Find("Card")->transform()->rotation(), engine::Euler(0, -90, 0)),
            0.01f);
}

/*
 * Loads an authored scene file and follows it from stored values to live steering. The fields and
 * references are compared first, before any frame runs; then time passes until the game reaches
 * Paint, where the steered camera has its target, limits and distance, and one frame of button
 * input checks that these settings work together.
 */
#include <gtest/gtest.h>

#include "engine/assets/SceneLoader.h"
#include "engine/testing/World.h"
#include "src/Registration.h"
#include "src/game/colouring/OcclusionShader.h"
#include "src/game/colouring/ParticleColor.h"
#include "src/game/flow/ButtonCamera.h"
#include "src/game/flow/CameraChaser.h"
#include "src/game/flow/Delimitor.h"
#include "tests/src/game/flow/CameraFixture.h"

using namespace cameratest;
using Corvale::Fablewick::ButtonCamera;
using Corvale::Fablewick::CameraChaser;
using Corvale::Fablewick::Delimitor;
using Corvale::Fablewick::OcclusionShader;
using Corvale::Fablewick::ParticleColor;

// An authored level with the camera types loads with its values, flies to
// the toy and steers there with the authored button.
TEST(CameraScene, AuthoredCamerasLoadFlyAndSteer) {
  // Must come before the load, which needs the component types registered to create them from the
  // file.
  Corvale::RegisterAllTypes();
  World world;
  engine::Scene& scene = world.LoadScene("Cameras", nullptr);
  ASSERT_TRUE(engine::SceneLoader::LoadFile("scenes/tests/Cameras.scene.json", scene))
      << ::testing::PrintToString(world.Errors());
  ASSERT_TRUE(world.Errors().empty()) << world.Errors().front();

  auto* cam = world.Find("Main Camera")->GetComponent<CameraManned>();
  auto* limits = world.Find("Toy")->GetComponent<Delimitor>();
  auto* button = world.Find("Left")->GetComponent<ButtonCamera>();
  GameObject* shadow = world.Find("Shadow");
  // Stops here if something is absent, since the checks below dereference these pointers.
  ASSERT_TRUE(cam && limits && button && shadow);
  EXPECT_EQ(cam->type, CameraManned::InputType::Data);
  EXPECT_TRUE(cam->reverseAxis);
  EXPECT_FALSE(cam->speedDistance);
  EXPECT_FLOAT_EQ(cam->speedTranslation, 8);
  EXPECT_TRUE(limits->Circular());
  EXPECT_FLOAT_EQ(limits->up, 30);
  EXPECT_NEAR(engine::EulerAngles(limits->globalRotation).x, 10, 1e-3);
  EXPECT_EQ(button->refCam.get(), cam);
  EXPECT_EQ(button->axisToSend, Vector3(-1, 0, 0));
  EXPECT_EQ(shadow->GetComponent<ParticleColor>()->typeColor, ParticleColor::ColorType::MixColor);
  EXPECT_FLOAT_EQ(shadow->GetComponent<CameraChaser>()->offsetZ, 1.5f);
  ASSERT_NE(shadow->GetComponent<OcclusionShader>(), nullptr);
  ASSERT_NE(CinematicCamera::Current(), nullptr);
  EXPECT_EQ(CinematicCamera::Current()->gameObject()->name(), "Start");
  auto* toToy = world.Find("ToToy")->GetComponent<CinematicCamera>();
  EXPECT_EQ(toToy->Curve().length(), 3);
  // A straight line from 0 to 1 would give 0.5 here, so 0.8 shows that the authored curve is in
  // use.
  EXPECT_FLOAT_EQ(toToy->Curve().Evaluate(0.5f), 0.8f);

  // Lets the opening camera flight finish; the target, delimitor and distance below are checked
  // only once Paint is reached.
  world.StepSeconds(0.4f);
  ASSERT_EQ(PhaseNow(), Phase::Paint);
  EXPECT_FLOAT_EQ(cam->sensibility, 2);
  EXPECT_EQ(cam->target.get(), world.Find("Toy")->transform());
  EXPECT_EQ(cam->delimitor.get(), limits);
  EXPECT_FLOAT_EQ(cam->distance, 5);

  const float x0 = cam->x;
  button->SendAxis();
  // One frame only, as the axis stays set after SendAxis and every further step would add to the
  // turn. With speedDistance off the distance factor is 1; with it on, the distance of 5 would
  // make the turn 0.2 degrees instead of 0.04.
  world.Step();
  // Reversed: -(0.02 x 2 x -1 x 1) degrees.
  EXPECT_NEAR(engine::Mathf::DeltaAngle(x0, cam->x), 0.04f, 1e-3);
  EXPECT_TRUE(world.Errors().empty());
}

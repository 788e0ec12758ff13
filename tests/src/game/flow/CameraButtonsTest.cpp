// The steered camera's turn buttons, authored as repeating buttons whose
// press and release events call ButtonCamera's SendAxis and ResetAxis.
#include <gtest/gtest.h>

#include "engine/assets/SceneLoader.h"
#include "src/Registration.h"
#include "src/game/flow/ButtonCamera.h"
#include "src/input/ButtonRepeatable.h"
#include "tests/src/game/flow/CameraFixture.h"

using namespace cameratest;
using Corvale::Tools::ButtonRepeatable;

TEST(CameraButtons, HoldingATurnButtonSteersAndReleasingItStops) {
  Corvale::RegisterAllTypes();
  World world;
  engine::Scene& scene = world.LoadScene("CameraButtons", nullptr);
  ASSERT_TRUE(engine::SceneLoader::LoadFile("scenes/tests/CameraButtons.scene.json", scene));
  ASSERT_TRUE(world.Errors().empty()) << world.Errors().front();
  auto* left = world.Find("TurnLeft")->GetComponent<ButtonRepeatable>();
  ASSERT_NE(left, nullptr);
  EXPECT_EQ(left->onPointerDown.GetPersistentEventCount(), 1);
  EXPECT_EQ(left->onPointerUp.GetPersistentEventCount(), 1);
  auto* cam = world.Find("Main Camera")->GetComponent<CameraManned>();
  world.StepSeconds(0.4f);
  ASSERT_EQ(PhaseNow(), Phase::Paint);

  // Hold the left button (its lower-left corner is at (20, 20), 120 wide).
  world.TouchDown(0, {80, 80});
  world.Step();
  EXPECT_EQ(cam->inputAxis, Vector3(-1, 0, 0));
  const float x0 = cam->x;
  world.Step(10);
  const float turned = engine::Mathf::DeltaAngle(x0, cam->x);
  EXPECT_NEAR(turned, -0.02f * 10, 0.03f);  // k x sensibility x axis, per frame
  world.TouchUp(0, {80, 80});
  world.Step();
  EXPECT_EQ(cam->inputAxis, Vector3(0, 0, 0));
  const float x1 = cam->x;
  world.Step(10);
  EXPECT_FLOAT_EQ(cam->x, x1);

  // The right button turns the other way; sliding off it ends the hold.
  world.TouchDown(1, {1200, 80});
  world.Step();
  EXPECT_EQ(cam->inputAxis, Vector3(1, 0, 0));
  world.TouchMove(1, {640, 360});
  world.Step();
  EXPECT_EQ(cam->inputAxis, Vector3(0, 0, 0));
  world.TouchUp(1, {640, 360});
  world.Step();
  EXPECT_TRUE(world.Errors().empty()) << world.Errors().front();
}

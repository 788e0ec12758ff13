#include "src/game/flow/CameraChaser.h"

#include <gtest/gtest.h>

#include "engine/core/GameObject.h"
#include "engine/render/Camera.h"
#include "engine/testing/World.h"

using Corvale::Fablewick::CameraChaser;
using engine::GameObject;
using engine::Vector3;
using engine::testing::World;

namespace {
GameObject* MakeMainCamera(Vector3 at, float yaw) {
  GameObject* go = GameObject::New("Main Camera");
  go->tag("MainCamera");
  go->transform()->position(at);
  go->transform()->rotation(engine::Euler(0, yaw, 0));
  go->AddComponent<engine::Camera>();
  return go;
}
}  // namespace

// The chaser sits offsetZ in front of the main camera, follows it late in each
// frame, keeps its pose when the camera goes and takes up a new main camera.
TEST(CameraChaser, FollowsTheMainCameraAndFindsANewOne) {
  World world;
  GameObject* cam = nullptr;
  CameraChaser* chaser = nullptr;
  world.LoadScene("Level", [&](engine::Scene&) {
    cam = MakeMainCamera(Vector3(0, 0, -10), 0);
    chaser = GameObject::New("Halo")->AddComponent<CameraChaser>();
    chaser->offsetZ = 2;
  });
  world.Step();
  EXPECT_LT(engine::Distance(chaser->transform()->position(), Vector3(0, 0, -8)), 1e-4f);

  cam->transform()->rotation(engine::Euler(0, 90, 0));  // now looking along +x
  world.Step();
  EXPECT_LT(engine::Distance(chaser->transform()->position(), Vector3(2, 0, -10)), 1e-4f);
  EXPECT_LT(engine::Angle(chaser->transform()->rotation(), cam->transform()->rotation()), 1e-2f);

  engine::Destroy(cam);
  world.Step(2);
  EXPECT_LT(engine::Distance(chaser->transform()->position(), Vector3(2, 0, -10)), 1e-4f);
  MakeMainCamera(Vector3(5, 0, 0), 0);
  world.Step(2);
  EXPECT_LT(engine::Distance(chaser->transform()->position(), Vector3(5, 0, 2)), 1e-4f);
  EXPECT_TRUE(world.Errors().empty());
}

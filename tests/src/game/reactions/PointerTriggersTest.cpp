// LaunchAnim and bounceBall take the event system's pointer-down on their
// collider (the camera carries a PhysicsRaycaster); OnClick takes the touch
// manager's press.
#include <gtest/gtest.h>

#include "engine/animation/Animator.h"
#include "engine/physics/Rigidbody.h"
#include "engine/render/Camera.h"
#include "src/game/reactions/OnClick.h"
#include "tests/src/game/reactions/SceneBehaviourFixture.h"

using namespace scenetest;
using Corvale::Fablewick::OnClick;

namespace {

// A camera at z = -10 looks at the origin: the screen centre is (640, 360).
const char* kCamera = R"(
  {"name": "EventSystem", "components": [{"type": "EventSystem"}]},
  {"name": "Main Camera", "tag": "MainCamera", "transform": {"position": [0, 0, -10]},
   "components": [{"type": "Camera"}, {"type": "PhysicsRaycaster"}]},)";

// Press and release fall in different frames: the finger is down for one whole step and up in the
// next.
void Tap(World& world, Vector2 at) {
  world.TouchDown(0, at);
  world.Step();
  world.TouchUp(0, at);
  world.Step();
}

}  // namespace

TEST(PointerTriggers, APressOnTheFishFiresItsTrigger) {
  World world;
  // The box sits at the origin, where the camera looks, so a ray through the screen centre meets
  // it and one through (100, 100) passes it by.
  Load(world, std::string(kCamera) + R"({"name": "Fish", "components": [
      {"type": "Animator", "fields": {"runtimeAnimatorController": "scenes/tests/Swim.controller.json"}},
      {"type": "BoxCollider"}, {"type": "LaunchAnim", "fields": {"trigger": "Wiggle"}}]})");
  auto* a = Get<engine::Animator>(world, "Fish");
  world.Step();
  Tap(world, {100, 100});  // beside it
  EXPECT_TRUE(a->GetCurrentAnimatorStateInfo(0).IsName("Swim"));
  world.TouchDown(0, {640, 360});
  // The second step leaves the animator a frame to act on a trigger set during the first.
  world.Step(2);
  EXPECT_TRUE(a->GetCurrentAnimatorStateInfo(0).IsName("Wiggle"));
  // The streamed message is evaluated only when the check fails, so front() is not called on an
  // empty list.
  EXPECT_TRUE(world.Errors().empty()) << world.Errors().front();
}

TEST(PointerTriggers, APressOnTheBallKicksItForwardAndUp) {
  World world;
  // With gravity off, upward speed can come from the kick alone. Stone has the same behaviour and
  // a collider but no Rigidbody, for the last part of the test.
  Load(world, std::string(kCamera) + R"({"name": "Ball", "components": [
      {"type": "SphereCollider"}, {"type": "Rigidbody", "fields": {"useGravity": false}},
      {"type": "bounceBall"}]},
    {"name": "Stone", "transform": {"position": [3, 0, 0]},
     "components": [{"type": "SphereCollider"}, {"type": "bounceBall"}]})");
  auto* body = Get<engine::Rigidbody>(world, "Ball");
  world.Step();
  world.TouchDown(0, {640, 360});
  // A force shows in the velocity only after a fixed physics step, so several frames are run. The
  // finger stays down meanwhile, and a kick repeated on a second fixed step would give about 40
  // forward instead of 20.
  world.Step(3);
  // Forces of 1000 and 300 over one fixed step of 0.02 s, on a mass of 1.
  EXPECT_NEAR(body->velocity().z, 1000 * 0.02f, 0.5f);
  EXPECT_NEAR(body->velocity().y, 300 * 0.02f, 0.5f);
  EXPECT_NEAR(body->velocity().x, 0, 1e-4f);
  // A ball without a body is left alone.
  world.TouchUp(0, {640, 360});
  world.Step();
  engine::Camera* cam = Get<engine::Camera>(world, "Main Camera");
  // Stone is off centre, so its world position is projected to find the pixel to tap.
  Vector3 stone = cam->WorldToScreenPoint({3, 0, 0});
  Tap(world, {stone.x, stone.y});
  EXPECT_TRUE(world.Errors().empty()) << world.Errors().front();
}

TEST(PointerTriggers, OnClickCallsItsEventOnATouchManagerPress) {
  World world;
  // This scene has no EventSystem, so the press has to arrive through the touch manager. It goes
  // from Shell's collider to OnClick, whose onPress calls FishActivate on Switch, and that turns
  // on Lamp. Lamp starts inactive, which makes its active flag the visible end of the chain.
  Load(world,
       R"({"name": "Main Camera", "tag": "MainCamera", "transform": {"position": [0, 0, -10]},
      "components": [{"type": "Camera"}]},
    {"name": "TouchEventManager",
     "components": [{"type": "Corvale.Tools.TouchEventManager", "fields": {"range": "D3"}}]},
    {"name": "Lamp", "id": "lamp", "active": false},
    {"name": "Switch", "id": "switch",
     "components": [{"type": "ParticleActivate", "fields": {"fishPrefab": {"ref": "lamp"}}}]},
    {"name": "Shell", "components": [{"type": "BoxCollider"}, {"type": "Corvale.Fablewick.OnClick",
        "fields": {"onPress": [{"target": {"ref": "switch"}, "method": "FishActivate"}]}}]})");
  auto* click = Get<OnClick>(world, "Shell");
  EXPECT_EQ(click->IdInterraction(), 0);
  EXPECT_TRUE(click->Enabled());
  world.Step();
  // The disabled tap has to come first: once Lamp is on, a press that wrongly got through could no
  // longer be told apart. Both taps hit the same point, so only Enabled differs between them.
  click->Enabled(false);
  Tap(world, {640, 360});
  EXPECT_FALSE(world.Find("Lamp")->activeSelf());
  click->Enabled(true);
  Tap(world, {640, 360});
  EXPECT_TRUE(world.Find("Lamp")->activeSelf());
  EXPECT_TRUE(world.Errors().empty()) << world.Errors().front();
}

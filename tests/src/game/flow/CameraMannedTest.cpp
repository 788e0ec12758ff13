#include "src/game/flow/CameraManned.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>

#include "engine/physics/BoxCollider.h"
#include "engine/ui/Image.h"
#include "src/game/colouring/PartTouch.h"
#include "src/game/flow/ButtonCamera.h"
#include "src/game/flow/Coordinator.h"
#include "src/game/flow/Delimitor.h"
#include "tests/engine/ui/UiFixture.h"
#include "tests/src/game/flow/CameraFixture.h"

using namespace cameratest;
using Corvale::Fablewick::ButtonCamera;
using Corvale::Fablewick::Coordinator;
using Corvale::Fablewick::Delimitor;
using Corvale::Fablewick::PartTouch;

namespace {

// The signed change from a to b in degrees, through the shorter way round.
float Turn(float a, float b) {
  return engine::Mathf::DeltaAngle(a, b);
}

struct SteerLevel {
  World world;
  CameraManned* cam = nullptr;
  ObjectColor* toy = nullptr;
  PartTouch* part = nullptr;

  // A camera orbiting a toy at the origin whose one part is a box facing the
  // screen centre; the game is put in Paint.
  explicit SteerLevel(bool withPart = false, const std::function<void()>& more = {}) {
    world.LoadScene("Level", [&](engine::Scene&) {
      if (more) more();
      MakeManager();
      cam = MakeSteeredCamera();
      toy = MakeObject("Toy", Vector3(0));
      if (withPart) {
        GameObject* p = GameObject::New("Part");
        p->transform()->SetParent(toy->transform(), false);
        p->AddComponent<engine::BoxCollider>();
        part = p->AddComponent<PartTouch>();
      }
    });
    world.Step();  // registration
    GameMode::Instance()->ChangeState(Phase::Paint);
  }
};

}  // namespace

// The finger goes down on a part and drags away: the part's press is cancelled
// on the first steering frame (no fill ever starts), that frame moves nothing,
// the next ones turn the camera, and the finger's release ends the steering.
TEST(CameraManned, DragStartingOnAPartCancelsItsPressThenTurnsTheCamera) {
  SteerLevel level(/*withPart=*/true);
  ASSERT_EQ(level.cam->target.get(), level.toy->transform());
  EXPECT_FLOAT_EQ(level.cam->distance, 10);
  ASSERT_TRUE(level.part->Enabled());

  level.world.TouchDown(0, kCentre);
  level.world.Step();
  EXPECT_TRUE(level.world.LogContains("HIT : Part"));
  EXPECT_EQ(level.part->IdInterraction(), 0);  // the part holds the finger
  EXPECT_FALSE(level.cam->controlled);

  const float x0 = level.cam->x;
  level.world.TouchMove(0, kCentre + Vector2(100, 0));
  level.world.Step();
  EXPECT_TRUE(level.cam->controlled);
  EXPECT_EQ(level.part->IdInterraction(), -1);  // cancelled
  EXPECT_FLOAT_EQ(level.cam->x, x0);            // lastInput was just taken

  level.world.TouchMove(0, kCentre + Vector2(200, 0));
  level.world.Step();
  // 100 px to the right, reversed: 0.02 x -100 x sensibility 1 x distance 10.
  EXPECT_NEAR(Turn(x0, level.cam->x), -20, 1e-3);

  level.world.TouchUp(0, kCentre + Vector2(200, 0));
  level.world.Step();
  EXPECT_FALSE(level.cam->controlled);
  level.world.Step(30);
  EXPECT_FALSE(level.part->Running());
  EXPECT_FALSE(level.world.LogContains("Mix : "));
  EXPECT_EQ(level.part->CurrentColor(), "");
  EXPECT_TRUE(level.world.Errors().empty());

  // A later drag steers again from scratch.
  level.world.TouchDown(1, kCentre);
  level.world.Step();
  level.world.TouchMove(1, kCentre + Vector2(0, 50));
  level.world.Step();
  EXPECT_TRUE(level.cam->controlled);
}

// A drag whose finger went down on the UI (a full-screen dim backdrop, as the
// album's) leaves the view behind it alone; the same drag on the scene turns it.
TEST(CameraManned, ADragThatBeganOnTheUiDoesNotSteer) {
  for (const bool backdrop : {true, false}) {
    SCOPED_TRACE(backdrop ? "over the backdrop" : "over the scene");
    SteerLevel level(false, [&] {
      uitest::NewEventSystem();
      GameObject* canvas = uitest::NewCanvas("Album Panel", 10);
      uitest::NewElement("Backdrop", canvas, 0, 0, 1280, 720)
          ->AddComponent<engine::Image>()
          ->color({0, 0, 0, 0.6f});
      canvas->SetActive(backdrop);
    });
    level.world.Step();
    const float x0 = level.cam->x;
    level.world.TouchDown(0, kCentre);
    level.world.Step();
    for (int i = 1; i <= 10; ++i) {
      level.world.TouchMove(0, kCentre + Vector2(30.0f * static_cast<float>(i), 0));
      level.world.Step();
    }
    level.world.TouchUp(0, kCentre + Vector2(300, 0));
    level.world.Step();
    EXPECT_EQ(level.cam->controlled, false);
    if (backdrop)
      EXPECT_FLOAT_EQ(level.cam->x, x0);
    else
      EXPECT_GT(std::fabs(Turn(x0, level.cam->x)), 10);
    EXPECT_TRUE(level.world.Errors().empty()) << level.world.Errors().front();
  }
}

// Both axes turn the other way with reverseAxis, for Pointer and Data input.
TEST(CameraManned, ReverseAxisTurnsBothAxesTheOtherWay) {
  struct Case {
    CameraManned::InputType type;
    bool reverse;
    float yawSign, pitchSign;
  };
  const Case cases[] = {
      {CameraManned::InputType::Pointer, false, -1, +1},
      {CameraManned::InputType::Pointer, true, +1, -1},
      {CameraManned::InputType::Data, false, +1, -1},
      {CameraManned::InputType::Data, true, -1, +1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(::testing::Message() << "data " << (c.type == CameraManned::InputType::Data)
                                      << " reverse " << c.reverse);
    SteerLevel level;
    level.cam->type = c.type;
    level.cam->reverseAxis = c.reverse;
    level.cam->speedDistance = false;
    level.cam->sensibility = 10;
    const float x0 = level.cam->x, y0 = level.cam->y;
    if (c.type == CameraManned::InputType::Pointer) {
      level.world.TouchDown(0, kCentre);
      level.world.Step();
      level.world.TouchMove(0, kCentre + Vector2(30, 30));
      level.world.Step();
      level.world.TouchMove(0, kCentre + Vector2(60, 60));  // right and up
      level.world.Step();
    } else {
      level.cam->InputAxis(Vector3(1, 1, 0));
      level.world.Step();
    }
    EXPECT_GT(c.yawSign * Turn(x0, level.cam->x), 0.1f) << level.cam->x;
    EXPECT_GT(c.pitchSign * Turn(y0, level.cam->y), 0.1f) << level.cam->y;
  }
}

// Buttons steer in Data mode while held; a zero axis still lets the camera
// ease towards its wanted pose every frame.
TEST(CameraManned, DataModeButtonsSteerAndAZeroAxisStillEases) {
  SteerLevel level;
  ButtonCamera* button = nullptr;
  level.cam->type = CameraManned::InputType::Data;
  button = level.cam->gameObject()->AddComponent<ButtonCamera>();
  button->refCam = level.cam;
  button->axisToSend = Vector3(2, 0, 0);

  // Pushed off its orbit: it comes back without any input.
  level.cam->transform()->position(Vector3(3, 0, -10));
  level.world.Step();
  const float first = level.cam->transform()->position().x;
  EXPECT_LT(first, 3);
  level.world.Step(60);
  EXPECT_NEAR(level.cam->transform()->position().x, 0, 1e-3);

  const float x0 = level.cam->x;
  button->SendAxis();
  EXPECT_EQ(level.cam->inputAxis, Vector3(2, 0, 0));
  level.world.Step();
  // 0.02 x sensibility 1 x 2 x distance 10 per frame.
  EXPECT_NEAR(Turn(x0, level.cam->x), 0.4f, 1e-3);
  button->ResetAxis();
  const float x1 = level.cam->x;
  level.world.Step(5);
  EXPECT_NEAR(level.cam->x, x1, 1e-4);

  ButtonCamera* loose = level.cam->gameObject()->AddComponent<ButtonCamera>();
  loose->SendAxis();
  loose->ResetAxis();
  EXPECT_EQ(level.world.LogCount("Camera reference doesn't exist !"), 2);
}

// With a Delimitor whose yaw is free, the camera turns through a full circle
// while its pitch stays within the reference pitch plus `up`.
TEST(CameraManned, AroundDelimitorFreesYawAndHoldsPitch) {
  World world;
  CameraManned* cam = nullptr;
  Delimitor* limits = nullptr;
  world.LoadScene("Level", [&](engine::Scene&) {
    cam = MakeSteeredCamera();
    ObjectColor* toy = MakeObject("Toy", Vector3(0));
    limits = toy->gameObject()->AddComponent<Delimitor>();
    limits->around = true;
    limits->up = 30;
    limits->down = 10;
  });
  world.Step();
  GameMode::Instance()->ChangeState(Phase::Paint);
  ASSERT_EQ(cam->delimitor.get(), limits);
  cam->type = CameraManned::InputType::Data;
  cam->sensibility = 10;              // 2 degrees a frame
  cam->InputAxis(Vector3(1, -1, 0));  // yaw on, pitch downwards (camera rising)

  float turned = 0, last = cam->x, maxPitch = -1000;
  for (int i = 0; i < 240; ++i) {
    world.Step();
    turned += Turn(last, cam->x);
    last = cam->x;
    const float pitch = Delimitor::Normalise(cam->y);
    maxPitch = std::max(maxPitch, pitch);
    ASSERT_GE(cam->x, 0);
    ASSERT_LT(cam->x, 360);
  }
  EXPECT_GT(turned, 360);
  EXPECT_NEAR(maxPitch, 30, 1e-2);

  cam->InputAxis(Vector3(0, 5, 0));  // pitch the other way: held at -down
  world.Step(120);
  EXPECT_NEAR(Delimitor::Normalise(cam->y), -10, 1e-2);
}

// Free play orbits the coordinator's end target; leaving the phase drops the
// target, and without one the camera stays where the flights put it.
TEST(CameraManned, EndStaticOrbitsTheEndTargetAndNoTargetMovesNothing) {
  World world;
  CameraManned* cam = nullptr;
  GameObject* end = nullptr;
  world.LoadScene("Level", [&](engine::Scene&) {
    cam = MakeSteeredCamera();
    end = GameObject::New("TargetEnd");
    end->transform()->position(Vector3(0, 0, 20));
    GameObject::New("Coordinator")->AddComponent<Coordinator>()->targetEnd = end->transform();
  });
  world.Step(2);
  ASSERT_EQ(PhaseNow(), Phase::Camera);
  EXPECT_FALSE(cam->enabled());

  Coordinator::Instance()->SwitchToPainting();  // no colourable object: no target
  EXPECT_TRUE(cam->enabled());
  EXPECT_FALSE(cam->target);
  cam->transform()->position(Vector3(5, 5, 5));
  world.Step(3);
  EXPECT_EQ(cam->transform()->position(), Vector3(5, 5, 5));

  Coordinator::Instance()->SwitchToEnd();
  EXPECT_FALSE(cam->enabled());
  cam->transform()->position(Vector3(0, 0, -10));
  Coordinator::Instance()->SwitchToStatic();
  EXPECT_EQ(cam->target.get(), end->transform());
  EXPECT_FLOAT_EQ(cam->distance, 30);
  EXPECT_EQ(CameraManned::MainCamera(), cam);

  engine::Destroy(cam->gameObject());
  world.Step();
  EXPECT_EQ(CameraManned::MainCamera(), nullptr);
  EXPECT_TRUE(world.Errors().empty());
}

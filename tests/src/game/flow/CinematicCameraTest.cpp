#include "src/game/flow/CinematicCamera.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/services/Application.h"
#include "src/game/flow/Coordinator.h"
#include "tests/src/game/flow/CameraFixture.h"

using namespace cameratest;
using Corvale::Fablewick::Coordinator;

namespace {

struct FlightLevel {
  World world;
  CameraManned* cam = nullptr;
  std::vector<CinematicCamera*> poses;

  // A level with a coordinator and a steered camera; build adds the poses.
  template <class Build>
  explicit FlightLevel(const Build& build, bool withCamera = true) {
    world.LoadScene("Level", [&](engine::Scene&) {
      GameObject::New("Coordinator")->AddComponent<Coordinator>();
      if (withCamera) cam = MakeSteeredCamera(Vector3(0, 0, -50));
      build(poses);
    });
  }

  Vector3 CameraAt() const { return cam->transform()->position(); }

  std::vector<std::string> Log() const {
    std::vector<std::string> lines;
    for (auto& l : world.log()) lines.push_back(l.text);
    return lines;
  }
};

}  // namespace

// The start pose alone: the camera jumps there and the Camera phase is never
// left, as there is nothing to fly to.
TEST(CinematicCamera, OnlyStartPoseJumpsAndNeverLeavesCamera) {
  FlightLevel level([](auto& p) { p.push_back(MakePose("Start", 0, Vector3(1, 2, 3))); });
  level.world.Step();
  EXPECT_EQ(PhaseNow(), Phase::Camera);
  EXPECT_EQ(level.CameraAt(), Vector3(1, 2, 3));
  level.world.StepSeconds(3);
  EXPECT_EQ(PhaseNow(), Phase::Camera);
  EXPECT_EQ(level.CameraAt(), Vector3(1, 2, 3));
  EXPECT_FALSE(level.world.LogContains("End Camera movement"));
  EXPECT_FALSE(level.poses[0]->Started());
}

// A level's run: start pose, a waypoint chained on, a pose that hands over to
// painting, and the final pose reached in End that hands over to free play.
TEST(CinematicCamera, FlightsChainThroughWaypointsAndHandOverByPhase) {
  FlightLevel level([](auto& p) {
    p.push_back(MakePose("Final", 3, Vector3(0, 10, 0), 0.5f));
    p.push_back(MakePose("Start", 0, Vector3(0, 0, -20)));
    p.push_back(MakePose("Over", 1, Vector3(10, 0, -20), 0.5f, /*isWaypoint=*/true));
    p.push_back(MakePose("Object", 2, Vector3(10, 0, 0), 0.5f));
  });
  CinematicCamera *over = level.poses[2], *object = level.poses[3], *final = level.poses[0];
  EXPECT_EQ(CinematicCamera::Current(), level.poses[1]);

  level.world.Step();  // Camera begins: jump to Start, then the first flight step
  EXPECT_EQ(PhaseNow(), Phase::Camera);
  EXPECT_EQ(CinematicCamera::Current(), over);
  EXPECT_TRUE(over->Started());
  level.world.StepSeconds(0.25f);
  const Vector3 half = level.CameraAt();
  EXPECT_NEAR(half.x, 5, 0.5f);
  EXPECT_FLOAT_EQ(half.z, -20);

  level.world.StepSeconds(0.3f);  // past Over: straight on towards Object
  EXPECT_TRUE(object->Started());
  EXPECT_FALSE(over->Started());
  EXPECT_EQ(PhaseNow(), Phase::Camera);
  level.world.StepSeconds(0.5f);
  EXPECT_EQ(PhaseNow(), Phase::Paint);
  EXPECT_EQ(level.CameraAt(), Vector3(10, 0, 0));
  EXPECT_EQ(CinematicCamera::Current(), final);
  EXPECT_FALSE(object->enabled());

  Coordinator::Instance()->SwitchToEnd();  // the last object is done
  EXPECT_TRUE(final->Started());
  level.world.StepSeconds(0.6f);
  EXPECT_EQ(PhaseNow(), Phase::EndStatic);
  EXPECT_EQ(level.CameraAt(), Vector3(0, 10, 0));
  EXPECT_EQ(CinematicCamera::Current(), nullptr);
  EXPECT_EQ(level.Log(), (std::vector<std::string>{"Start Camera movement", "End Camera movement",
                                                   "Final Camera", "Final State"}));
  EXPECT_TRUE(level.world.Errors().empty());
}

// The hand-over looks at the phase when the flight ends, whoever changed it.
TEST(CinematicCamera, HandOverFollowsThePhaseAtTheEndOfTheFlight) {
  struct Case {
    Phase during;
    Phase after;
  };
  for (const Case c : {Case{Phase::Camera, Phase::Paint}, Case{Phase::End, Phase::EndStatic}}) {
    SCOPED_TRACE(static_cast<int>(c.during));
    FlightLevel level([](auto& p) {
      p.push_back(MakePose("Start", 0, Vector3(0)));
      p.push_back(MakePose("Object", 1, Vector3(4, 0, 0), 0.5f));
    });
    level.world.Step();
    level.world.StepSeconds(0.2f);
    GameMode::Instance()->ChangeState(c.during);  // someone else, mid-flight
    EXPECT_TRUE(level.poses[1]->Started());       // a second start is ignored
    level.world.StepSeconds(0.4f);
    EXPECT_EQ(PhaseNow(), c.after);
    EXPECT_EQ(level.CameraAt(), Vector3(4, 0, 0));
  }
}

// Equal orders are flown to in creation order.
TEST(CinematicCamera, EqualOrdersFlyInCreationOrder) {
  FlightLevel level([](auto& p) {
    p.push_back(MakePose("Start", 0, Vector3(0)));
    p.push_back(MakePose("First", 1, Vector3(1, 0, 0), 0.1f));
    p.push_back(MakePose("Second", 1, Vector3(2, 0, 0), 0.1f));
  });
  level.world.Step();
  level.world.StepSeconds(0.3f);
  EXPECT_EQ(PhaseNow(), Phase::Paint);
  EXPECT_EQ(level.CameraAt(), Vector3(1, 0, 0));
  EXPECT_EQ(CinematicCamera::Current(), level.poses[2]);
}

// Steering speeds are handed to the steered camera only where a pose says so,
// and stay for the phases after.
TEST(CinematicCamera, SensitivitiesHandedOverOnlyWhenAsked) {
  for (bool use : {false, true}) {
    SCOPED_TRACE(use);
    FlightLevel level([&](auto& p) {
      p.push_back(MakePose("Start", 0, Vector3(0)));
      CinematicCamera* c = MakePose("Object", 1, Vector3(1, 0, 0), 0.1f);
      c->sensibility = 3;
      c->sensibilityTranslation = 4;
      c->sensibilityRotation = 5;
      c->useSensibility = c->useSensibilityTranslation = c->useSensibilityRotation = use;
      p.push_back(c);
    });
    level.cam->sensibility = 0.5f;
    level.world.Step();
    level.world.StepSeconds(0.3f);
    ASSERT_EQ(PhaseNow(), Phase::Paint);
    EXPECT_FLOAT_EQ(level.cam->sensibility, use ? 3 : 0.5f);
    EXPECT_FLOAT_EQ(level.cam->speedTranslation, use ? 4 : 20);
    EXPECT_FLOAT_EQ(level.cam->speedRotation, use ? 5 : 20);
  }
}

// The flight eases along the authored curve; a zero flight time jumps to the
// pose and hands over in the next frame (never a division by zero).
TEST(CinematicCamera, CurveEasesTheFlightAndZeroTimeJumps) {
  FlightLevel level([](auto& p) {
    p.push_back(MakePose("Start", 0, Vector3(0)));
    CinematicCamera* eased = MakePose("Eased", 1, Vector3(8, 0, 0), 1.0f, true);
    eased->curve = engine::AnimationCurve::Linear(0, 0, 1, 0.5f);  // only half way
    p.push_back(eased);
    p.push_back(MakePose("Jump", 2, Vector3(0, 6, 0), 0.0f));
  });
  level.world.Step();
  level.world.StepSeconds(0.5f);
  EXPECT_NEAR(level.CameraAt().x, 2, 0.2f);
  level.world.StepSeconds(0.55f);  // Eased ended half way; Jump lands at once
  EXPECT_EQ(level.CameraAt(), Vector3(0, 6, 0));
  level.world.Step();
  EXPECT_EQ(PhaseNow(), Phase::Paint);
  EXPECT_TRUE(level.world.Errors().empty());
}

// Inside the authoring editor with Skip every flight completes in one frame.
TEST(CinematicCamera, SkipInsideTheEditorCompletesAFlightInOneFrame) {
  FlightLevel level([](auto& p) {
    p.push_back(MakePose("Start", 0, Vector3(0)));
    p.push_back(MakePose("Object", 1, Vector3(3, 0, 0), 10.0f));
  });
  engine::Application::isEditor(true);
  CinematicCamera::Skip(true);
  level.world.Step(2);
  EXPECT_EQ(level.CameraAt(), Vector3(3, 0, 0));
  EXPECT_EQ(PhaseNow(), Phase::Paint);
  engine::Application::isEditor(false);
}

// No steered camera: nothing is flown and the phase does not move on.
// Destroyed poses leave the queue and the current slot.
TEST(CinematicCamera, NoCameraOrDestroyedPosesFlyNothing) {
  {
    FlightLevel level(
        [](auto& p) {
          p.push_back(MakePose("Start", 0, Vector3(0)));
          p.push_back(MakePose("Object", 1, Vector3(3, 0, 0), 0.1f));
        },
        /*withCamera=*/false);
    level.world.StepSeconds(0.5f);
    EXPECT_EQ(PhaseNow(), Phase::Camera);
    EXPECT_TRUE(level.world.Errors().empty());
  }
  {
    FlightLevel level([](auto& p) {
      p.push_back(MakePose("Start", 0, Vector3(0)));
      p.push_back(MakePose("Gone", 1, Vector3(3, 0, 0), 0.1f));
      p.push_back(MakePose("Object", 2, Vector3(0, 3, 0), 0.1f));
    });
    engine::DestroyImmediate(level.poses[1]->gameObject());
    EXPECT_EQ(CinematicCamera::Queue().Count(), 1);
    level.world.Step();
    level.world.StepSeconds(0.3f);
    EXPECT_EQ(level.CameraAt(), Vector3(0, 3, 0));
    EXPECT_EQ(PhaseNow(), Phase::Paint);
  }
  {
    FlightLevel level([](auto& p) {
      p.push_back(MakePose("Start", 0, Vector3(0, 0, -20)));
      p.push_back(MakePose("Object", 1, Vector3(3, 0, 0), 0.1f));
    });
    engine::DestroyImmediate(level.poses[0]->gameObject());
    EXPECT_EQ(CinematicCamera::Current(), nullptr);
    level.world.StepSeconds(0.5f);
    EXPECT_EQ(PhaseNow(), Phase::Camera);
    EXPECT_EQ(level.CameraAt(), Vector3(0, 0, -50));
  }
}

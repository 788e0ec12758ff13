/*
 * Loads an authored level from its scene file and drives it by hand through camera, painting, end
 * and static phases, checking after each switch which of two registrants is enabled. Types are
 * registered and the closing transition is announced before the file is read, and one frame runs
 * before the first switch. The last switch must also launch the fireworks and show the banner.
 */
#include <gtest/gtest.h>

#include <vector>

#include "engine/animation/Animator.h"
#include "engine/assets/SceneLoader.h"
#include "engine/testing/World.h"
#include "src/Registration.h"
#include "src/game/flow/Coordinator.h"
#include "src/game/flow/GameMode.h"
#include "src/game/flow/GameState.h"
#include "tests/src/foundation/AnimatorTestKit.h"

using Corvale::Fablewick::Coordinator;
using Corvale::Fablewick::GameMode;
using Corvale::Fablewick::GameState;
using engine::GameObject;
using engine::testing::World;
using Phase = GameMode::States;

// The authored test level: a coordinator with its final records, two
// registrants with authored masks, a controller and a hidden banner.
TEST(LevelScene, AuthoredLevelRunsThroughThePhases) {
  Corvale::RegisterAllTypes();
  World world;
  engine::Scene& scene = world.LoadScene("LevelPhases", nullptr);
  GameMode::Instance()->EventsTransition(nullptr, 1);  // the transition is closing
  ASSERT_TRUE(engine::SceneLoader::LoadFile("scenes/tests/LevelPhases.scene.json", scene))
      << ::testing::PrintToString(world.Errors());
  // A load that returns true may still have logged errors, so the log is checked as well; front()
  // is evaluated only on failure, when the list has an entry.
  ASSERT_TRUE(world.Errors().empty()) << world.Errors().front();

  auto* flight = world.Find("Flight")->GetComponent<GameState>();
  auto* steer = world.Find("Steer")->GetComponent<GameState>();
  auto* fireworks = world.Find("Fireworks")->GetComponent<engine::Animator>();
  GameObject* banner = world.Find("Banner");
  ASSERT_TRUE(flight && steer && fireworks && banner);
  ASSERT_NE(fireworks->runtimeAnimatorController(), nullptr);
  // Zero here means the single launch counted later comes from running the phases, not from
  // loading.
  EXPECT_EQ(animtest::FiredCount(*fireworks, "Launch"), 0);
  EXPECT_EQ(flight->States(), 20);
  ASSERT_NE(Coordinator::Instance(), nullptr);
  EXPECT_EQ(Coordinator::Instance()->TargetEnd(), world.Find("Target")->transform());
  ASSERT_EQ(Coordinator::Instance()->OnStaticEnd.size(), 2u);

  world.Step();
  EXPECT_TRUE(world.LogContains("Start Camera movement"));
  EXPECT_EQ(GameMode::Instance()->currentState(), Phase::Camera);
  EXPECT_EQ((std::vector<bool>{flight->enabled(), steer->enabled()}),
            (std::vector<bool>{true, false}));

  // No frame is stepped between the switches, so each call must itself update the enabled flags
  // before it returns.
  Coordinator::Instance()->SwitchToPainting();
  EXPECT_EQ((std::vector<bool>{flight->enabled(), steer->enabled()}),
            (std::vector<bool>{false, true}));
  Coordinator::Instance()->SwitchToEnd();
  EXPECT_EQ((std::vector<bool>{flight->enabled(), steer->enabled()}),
            (std::vector<bool>{true, false}));
  Coordinator::Instance()->SwitchToStatic();
  EXPECT_EQ(GameMode::Instance()->currentState(), Phase::EndStatic);
  EXPECT_EQ((std::vector<bool>{flight->enabled(), steer->enabled()}),
            (std::vector<bool>{false, true}));
  EXPECT_EQ(animtest::FiredCount(*fireworks, "Launch"), 1);
  EXPECT_TRUE(banner->activeSelf());
  // One frame lets the animator act on the trigger and enter Launched; the count staying at 1
  // shows that the frame doesn't fire it again.
  world.Step();
  EXPECT_TRUE(fireworks->GetCurrentAnimatorStateInfo(0).IsName("Launched"));
  EXPECT_EQ(animtest::FiredCount(*fireworks, "Launch"), 1);
  EXPECT_TRUE(world.Errors().empty());
}

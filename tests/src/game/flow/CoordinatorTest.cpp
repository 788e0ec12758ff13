/*
 * Runs a Coordinator inside a stepped test world and judges it by the lines it logs and by the
 * phase GameMode reports. Enabling the component starts a wait that ends in the next frame with a
 * log line and the change to Camera, so the tests act before the first Step to catch the wait and
 * after it to see the result. From there the switch calls move the phases on to Paint, End and
 * EndStatic.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/testing/World.h"
#include "src/game/flow/Coordinator.h"
#include "src/game/flow/GameMode.h"
#include "src/game/flow/GameState.h"
#include "tests/src/foundation/AnimatorTestKit.h"

using Corvale::Fablewick::Coordinator;
using Corvale::Fablewick::GameMode;
using Corvale::Fablewick::GameState;
using Corvale::Tools::Animator;
using Corvale::Tools::DataEnum_Animation;
using engine::GameObject;
using engine::testing::World;
using Phase = GameMode::States;

namespace {
// Registered for End; notes whether the final records had been played when it
// was switched off.
class EndWatcher : public GameState {
 public:
  // Must be set before End gives way to EndStatic, because the hook below dereferences it then.
  Animator* watched = nullptr;
  // Stays -1 until the hand-over to EndStatic, so a hook that was never called differs from one
  // that ran before the trigger fired (0).
  int triggersSeenAtDisable = -1;
  void OnStart() override {
    // The mask goes in before the base hook, which registers with GameMode by that mask.
    SetStates({Phase::End});
    GameState::OnStart();
  }
  void OnStateDisable(Phase next) override {
    // Registering outside End also calls this hook, with another phase as argument; the check
    // keeps such calls from overwriting the -1.
    if (next == Phase::EndStatic) triggersSeenAtDisable = animtest::FiredCount(*watched, "Party");
    GameState::OnStateDisable(next);
  }
};
}  // namespace

TEST(Coordinator, StartsTheLevelOneFrameAfterItIsEnabled) {
  World world;
  world.LoadScene(
      "Level", [](engine::Scene&) { GameObject::New("Coordinator")->AddComponent<Coordinator>(); });
  // Put into Transition by hand, so the Camera seen after the step can only come from the
  // coordinator's wait.
  GameMode::Instance()->ChangeState(Phase::Transition);
  EXPECT_FALSE(world.LogContains("Start Camera movement"));
  world.Step();
  EXPECT_EQ(world.LogCount("Start Camera movement"), 1);
  EXPECT_EQ(GameMode::Instance()->currentState(), Phase::Camera);
  // Further frames show that the wait fires once per enabling and does not repeat.
  world.Step(3);
  EXPECT_EQ(world.LogCount("Start Camera movement"), 1);
}

// Disabling does not cancel a wait already begun. Both enablings therefore log their line, but the
// second change asks for the phase that is already current, so the probe hears of Camera only
// once.
TEST(Coordinator, EnabledDisabledEnabledInOneFrameSwitchesTwiceWithOnePhaseChange) {
  World world;
  Coordinator* c = nullptr;
  world.LoadScene("Level", [&](engine::Scene&) {
    c = GameObject::New("Coordinator")->AddComponent<Coordinator>();
  });
  int cameraEnables = 0;
  struct CameraProbe : GameState {
    int* count = nullptr;
    void OnStart() override {
      SetStates({Phase::Camera});
      GameState::OnStart();
    }
    void OnStateEnable(Phase p) override {
      ++*count;
      GameState::OnStateEnable(p);
    }
  };
  // The counter is attached before the first step, since the probe's hook writes through it
  // without a check.
  GameObject::New("probe")->AddComponent<CameraProbe>()->count = &cameraEnables;
  c->enabled(false);
  c->enabled(true);
  world.Step();
  EXPECT_EQ(world.LogCount("Start Camera movement"), 2);
  EXPECT_EQ(cameraEnables, 1);
  EXPECT_EQ(GameMode::Instance()->currentState(), Phase::Camera);
}

TEST(Coordinator, StartWaitCompletesAfterTheCoordinatorIsGone) {
  World world;
  Coordinator* c = nullptr;
  world.LoadScene("Level", [&](engine::Scene&) {
    c = GameObject::New("Coordinator")->AddComponent<Coordinator>();
  });
  // Destroyed before any step, so the wait is still pending when its owner goes; it must finish
  // without touching the component.
  engine::DestroyImmediate(c->gameObject());
  world.Step();
  EXPECT_TRUE(world.LogContains("Start Camera movement"));
  EXPECT_EQ(GameMode::Instance()->currentState(), Phase::Camera);
  EXPECT_TRUE(world.Errors().empty());
}

TEST(Coordinator, SwitchesLogAndMoveThePhases) {
  World world;
  world.LoadScene("Level", [](engine::Scene&) {});
  // The scene holds no coordinator, so asking for the instance creates one on an object of its
  // own, and that one starts the level like a placed one.
  Coordinator* c = Coordinator::Instance();
  ASSERT_NE(c, nullptr);
  EXPECT_EQ(c->gameObject()->name(), "[SINGLETON]Corvale.Fablewick.Coordinator");
  world.Step();
  ASSERT_EQ(GameMode::Instance()->currentState(), Phase::Camera);
  c->SwitchToPainting();
  EXPECT_EQ(GameMode::Instance()->currentState(), Phase::Paint);
  c->SwitchToEnd();
  EXPECT_EQ(GameMode::Instance()->currentState(), Phase::End);
  c->SwitchToStatic();
  EXPECT_EQ(GameMode::Instance()->currentState(), Phase::EndStatic);
  c->SwitchToStatic();  // already current: logged, nothing else
  for (const char* line : {"End Camera movement", "Final Camera"})
    EXPECT_EQ(world.LogCount(line), 1) << line;
  EXPECT_EQ(world.LogCount("Final State"), 2);
}

TEST(Coordinator, SwitchToStaticPlaysTheFinalRecordsBeforeThePhaseChanges) {
  World world;
  Coordinator* c = nullptr;
  EndWatcher* watcher = nullptr;
  Animator* an = nullptr;
  GameObject* banner = nullptr;
  world.LoadScene("Level", [&](engine::Scene&) {
    c = GameObject::New("Coordinator")->AddComponent<Coordinator>();
    an = GameObject::New("Confetti")->AddComponent<Animator>();
    an->runtimeAnimatorController(animtest::CountingController({"Party"}));
    banner = GameObject::New("Banner");
    // Starts inactive so that the "enable" record has an effect to check.
    banner->SetActive(false);
    watcher = GameObject::New("watcher")->AddComponent<EndWatcher>();
  });
  watcher->watched = an;
  DataEnum_Animation party;
  party.item = an->gameObject();
  party.trigger = "Party";
  DataEnum_Animation show;
  show.item = banner;
  show.trigger = "enable";
  c->OnStaticEnd = {party, show};
  world.Step();
  c->SwitchToPainting();
  c->SwitchToEnd();
  c->SwitchToStatic();
  // The watcher is switched off during the change to EndStatic. A 1 proves the trigger was already
  // set by then; 0 would mean the phase changed first.
  EXPECT_EQ(watcher->triggersSeenAtDisable, 1);
  EXPECT_TRUE(banner->activeSelf());
  // The record was given only an item and a trigger; playing it looked up the animator and stored
  // it in the coordinator's own list.
  EXPECT_EQ(c->OnStaticEnd[0].animator.get(), an);  // completed in place
  world.Step();
  EXPECT_EQ(animtest::FiredCount(*an, "Party"), 1);
  EXPECT_TRUE(world.Errors().empty());
}

TEST(Coordinator, TargetEndIsTheAuthoredTransform) {
  World world;
  Coordinator* c = nullptr;
  GameObject* target = nullptr;
  world.LoadScene("Level", [&](engine::Scene&) {
    c = GameObject::New("Coordinator")->AddComponent<Coordinator>();
    target = GameObject::New("Target");
  });
  EXPECT_EQ(c->TargetEnd(), nullptr);
  c->targetEnd = target->transform();
  EXPECT_EQ(c->TargetEnd(), target->transform());
}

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
// Registers for its mask and notes whether it is on after each change.
class Registrant : public GameState {
 public:
  std::vector<Phase> mask;
  void OnStart() override {
    SetStates(mask);
    GameState::OnStart();
  }
};
}  // namespace

// A level as the phase table runs it: transition closing, the coordinator's
// start, flights and colouring, the final flight and free play.
TEST(LevelPhases, RunThroughTheTableWithRegistrantsSwitchedOnAndOff) {
  World world;
  GameMode::Instance()->EventsTransition(nullptr, 1);  // the transition closes
  Coordinator* c = nullptr;
  Registrant *flight = nullptr, *steer = nullptr, *play = nullptr;
  Animator* fireworks = nullptr;
  world.LoadScene("Forest", [&](engine::Scene&) {
    c = GameObject::New("Coordinator")->AddComponent<Coordinator>();
    flight = GameObject::New("CinematicCamera")->AddComponent<Registrant>();
    flight->mask = {Phase::Camera, Phase::End};
    steer = GameObject::New("CameraManned")->AddComponent<Registrant>();
    steer->mask = {Phase::Paint, Phase::EndStatic};
    play = GameObject::New("ReactionTouch")->AddComponent<Registrant>();
    play->mask = {Phase::EndStatic};
    fireworks = GameObject::New("Fireworks")->AddComponent<Animator>();
    fireworks->runtimeAnimatorController(animtest::CountingController({"Launch"}));
  });
  DataEnum_Animation r;
  r.item = fireworks->gameObject();
  r.trigger = "Launch";
  c->OnStaticEnd = {r};

  auto on = [&] { return std::vector<bool>{flight->enabled(), steer->enabled(), play->enabled()}; };
  world.Step();  // first frame: registration, then the coordinator's start
  EXPECT_EQ(GameMode::Instance()->currentState(), Phase::Camera);
  EXPECT_EQ(on(), (std::vector<bool>{true, false, false}));

  Coordinator::Instance()->SwitchToPainting();  // flight reached its pose
  EXPECT_EQ(on(), (std::vector<bool>{false, true, false}));
  Coordinator::Instance()->SwitchToCamera();  // object done, more waiting
  EXPECT_EQ(on(), (std::vector<bool>{true, false, false}));
  Coordinator::Instance()->SwitchToPainting();
  Coordinator::Instance()->SwitchToEnd();  // last object done
  EXPECT_EQ(GameMode::Instance()->currentState(), Phase::End);
  EXPECT_EQ(on(), (std::vector<bool>{true, false, false}));
  Coordinator::Instance()->SwitchToStatic();  // final flight ended
  EXPECT_EQ(GameMode::Instance()->currentState(), Phase::EndStatic);
  EXPECT_EQ(on(), (std::vector<bool>{false, true, true}));
  EXPECT_EQ(animtest::FiredCount(*fireworks, "Launch"), 1);

  // The log tells the story in order.
  std::vector<std::string> lines;
  for (auto& l : world.log()) lines.push_back(l.text);
  EXPECT_EQ(lines, (std::vector<std::string>{"Start Camera movement", "End Camera movement",
                                             "Start Camera movement", "End Camera movement",
                                             "Final Camera", "Final State"}));
  EXPECT_TRUE(world.Errors().empty());
  world.Step(2);
  EXPECT_EQ(animtest::FiredCount(*fireworks, "Launch"), 1);  // fired once, then used up
  EXPECT_FALSE(fireworks->GetBool("Launch"));
}

/*
 * Runs the transition overlay against a small hand-made scene and checks what it reports, when,
 * and which scene is active afterwards. Fixture builds the world, gives the curtain an animator
 * controller made in code and records each report with its engine time. The tests then request a
 * scene, step the world with RunOut until the overlay stops loading, and compare the recorded
 * states with kAll or a shorter list. Time is simulated in fixed steps, while scene loading also
 * needs real time, so the durations are compared with tolerances or lower bounds.
 */
#include "src/navigation/Transition.h"

#include <gtest/gtest.h>

#include <chrono>
#include <thread>
#include <utility>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/animation/Animator.h"
#include "engine/animation/AnimatorController.h"
#include "engine/core/Engine.h"
#include "engine/core/Scene.h"
#include "engine/core/Time.h"
#include "engine/testing/World.h"
#include "src/Registration.h"
#include "src/foundation/CoroutineHolder.h"
#include "src/foundation/GameActions.h"
#include "src/game/flow/GameMode.h"

using Corvale::Fablewick::GameMode;
using Corvale::Tools::Transition;
using Corvale::Tools::TransitionEvent;
using State = Corvale::Tools::TransitionState;
using engine::GameObject;
using engine::testing::World;

namespace {

// One step is a thirtieth of a second, so the closing of 0.5 s takes about 15 steps and the
// opening of 0.4 s about 12.
constexpr float kDt = 1.0f / 30.0f;
constexpr float kClosing = 0.5f, kOpening = 0.4f;

// The overlay's curtain: Opened -Close-> Closing -> Closed -Open-> Opening -> Opened,
// the closing entered through a cross-fade of fade seconds (0: at once).
std::shared_ptr<engine::AnimatorController> Curtain(float fade) {
  // Leaves a state when trigger p is set, cross-fading for d seconds; with d = 0 the switch has no
  // fade.
  auto trig = [](const char* to, const char* p, float d) {
    return nlohmann::json{
        {"to", to}, {"duration", d}, {"conditions", {{{"parameter", p}, {"mode", "If"}}}}};
  };
  // Needs no trigger: an exit time of 1.0 leaves the state once it has played its full length.
  auto after = [](const char* to) {
    return nlohmann::json{{"to", to}, {"duration", 0}, {"exitTime", 1.0}};
  };
  // Opened and Closed loop, so the curtain rests there until a trigger comes; Closing and Opening
  // play once and move on by themselves. In this JSON library a brace list made up of pairs that
  // start with a string becomes an object, so the extra braces around such lists are what make
  // arrays.
  nlohmann::json c = {
      {"parameters",
       {{{"name", "Close"}, {"type", "Trigger"}}, {{"name", "Open"}, {"type", "Trigger"}}}},
      {"layers",
       {{{"name", "Base"},
         {"defaultState", "Opened"},
         {"states",
          {{{"name", "Opened"},
            {"length", 1},
            {"loop", true},
            {"transitions", {trig("Closing", "Close", fade)}}},
           {{"name", "Closing"}, {"length", kClosing}, {"transitions", {after("Closed")}}},
           {{"name", "Closed"},
            {"length", 1},
            {"loop", true},
            {"transitions", {trig("Opening", "Open", 0)}}},
           {{"name", "Opening"}, {"length", kOpening}, {"transitions", {after("Opened")}}}}}}}}};
  return engine::AnimatorController::FromJson(c, "curtain");
}

// Both triggers refer to the child by its id "curtain", not by its name "Curtain". The Animator
// has no controller here; Fixture supplies one, so that each test can choose the fade. The delay
// of 1.5 s is the least time expected between Closed and Loaded.
constexpr const char* kOverlay = R"({"objects": [
  {"name": "Overlay", "components": [{"type": "Corvale.Tools.Transition", "fields": {
     "delay": 1.5, "inTrigger": {"item": {"ref": "curtain"}, "trigger": "Close"},
     "outTrigger": {"item": {"ref": "curtain"}, "trigger": "Open"}}}],
   "children": [{"name": "Curtain", "id": "curtain", "components": [{"type": "Animator"}]}]}
]})";

struct Report {
  State state;
  float time;
};

// Tests keep one Fixture for their whole length: the listener it adds writes into its own reports
// through this.
struct Fixture {
  World world{Opts()};
  Transition* overlay = nullptr;
  std::vector<Report> reports;

  static World::Options Opts() {
    World::Options o;
    o.deltaTime = kDt;
    return o;
  }

  // The types are registered before the JSON is loaded, since it names Corvale.Tools.Transition as
  // a component. The controller is in place before the first step, so the animator has its states
  // when the world starts to run.
  explicit Fixture(float fade = 0) {
    Corvale::RegisterAllTypes();
    world.LoadSceneJson("Here", kOverlay);
    world.Find("Curtain")->GetComponent<engine::Animator>()->runtimeAnimatorController(
        Curtain(fade));
    world.Step();
    overlay = Transition::Instance();
    overlay->transitionEvent +=
        Transition::Listener::Keyed(this, [this](const engine::Object*, const TransitionEvent& e) {
          reports.push_back({e.state(), engine::Time::time()});
        });
  }

  std::string Active() { return world.engine().activeScene()->name(); }

  // Steps until the transition is over, giving the loader's worker real time too.
  bool RunOut(float seconds = 10) {
    // The default of 10 s gives about 300 steps. The sleep adds no engine time. A false result
    // means the steps ran out with the overlay still loading.
    for (int i = 0; i < static_cast<int>(seconds / kDt) && overlay->loading; ++i) {
      world.Step();
      std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    return !overlay->loading;
  }

  std::vector<State> States() const {
    std::vector<State> out;
    for (const Report& r : reports) out.push_back(r.state);
    return out;
  }
  // Time of the first report of that state, or -1 if it was not reported.
  float At(State s) const {
    for (const Report& r : reports)
      if (r.state == s) return r.time;
    return -1;
  }
};

// The full order of a run that succeeds; tests of failed or held runs list their own shorter
// order.
const std::vector<State> kAll{State::Closing, State::Closed, State::Loaded, State::Opening,
                              State::Open};

}  // namespace

// The closing's length is read off the animator: at once when it switched
// states in the frame after the trigger; a cross-fade is seen by the wait that
// follows (a frame later) and lasts the fade plus the next state.
struct CurtainCase {
  const char* name;
  float fade;
  // Expected seconds from the Closing report to the Closed one, any fade included.
  float closing;
  // Frames from the request to the Closing report: 1 gives about 0.033 s, 2 about 0.067 s.
  int framesToClosing;
};

class TransitionCurtains : public ::testing::TestWithParam<CurtainCase> {};

TEST_P(TransitionCurtains, ReportsEveryStepInOrderAfterTheMeasuredAnimations) {
  Fixture f(GetParam().fade);
  // Requested inside a frame, before the animators advance, as a button click is.
  float start = -1;
  // The start time is taken inside the frame that makes the request; read outside the step, it
  // could be a frame off and spoil the frame count checked below.
  Corvale::Tools::CoroutineHolder::HoldCoroutine(Corvale::Tools::GameActions::WaitNull([&] {
    start = engine::Time::time();
    f.overlay->LoadSceneByName_Transition("tests/Transit");
  }));
  f.world.Step();
  EXPECT_TRUE(f.overlay->gameObject()->activeSelf());
  ASSERT_TRUE(f.RunOut());
  EXPECT_EQ(f.States(), kAll);
  EXPECT_NEAR(f.At(State::Closing) - start, GetParam().framesToClosing * kDt, 1e-4);
  // Reports fall on whole frames, so a length may be off by up to one and a half steps, 0.05 s.
  EXPECT_NEAR(f.At(State::Closed) - f.At(State::Closing), GetParam().closing, 1.5f * kDt);
  // Only a lower bound: loading depends on a worker running in real time and may take longer than
  // the delay.
  EXPECT_GE(f.At(State::Loaded) - f.At(State::Closed), 1.5f - 1e-4f) << "never sooner than delay";
  EXPECT_NEAR(f.At(State::Open) - f.At(State::Opening), kOpening, 1.5f * kDt);
  EXPECT_EQ(f.Active(), "tests/Transit");
  EXPECT_FALSE(f.overlay->gameObject()->activeSelf()) << "hidden again once open";
  EXPECT_TRUE(f.world.Errors().empty());
}

// With the fade, closing lasts 0.25 + 0.5 = 0.75 s and is reported two frames after the request;
// without it, 0.5 s and one frame.
INSTANTIATE_TEST_SUITE_P(Transition, TransitionCurtains,
                         ::testing::Values(CurtainCase{"switched_at_once", 0, kClosing, 1},
                                           CurtainCase{"cross_fade", 0.25f, 0.25f + kClosing, 2}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(Transition, ASecondRequestDuringARunIsDropped) {
  Fixture f;
  f.overlay->LoadSceneByName_Transition("tests/Transit");
  // Ten steps are a third of a second, less than the 0.5 s closing, so the second request arrives
  // while the first run is still under way.
  f.world.Step(10);
  f.overlay->LoadSceneByName_Transition("Menu");
  ASSERT_TRUE(f.RunOut());
  EXPECT_EQ(f.States(), kAll);
  EXPECT_EQ(f.Active(), "tests/Transit");
  // Once open again, a new request runs.
  f.reports.clear();
  f.overlay->LoadSceneByName_Transition("tests/Transit");
  ASSERT_TRUE(f.RunOut());
  EXPECT_EQ(f.States(), kAll);
}

// The run has no Loaded report: from Closed it goes straight to Opening, the old scene stays
// active and a single error names the scene that was asked for.
TEST(Transition, ASceneMissingFromTheListReopensOnTheCurrentScene) {
  Fixture f;
  f.overlay->LoadSceneByName_Transition("Nowhere");
  ASSERT_TRUE(f.RunOut()) << "the overlay stayed closed";
  EXPECT_EQ(f.States(),
            (std::vector<State>{State::Closing, State::Closed, State::Opening, State::Open}));
  EXPECT_EQ(f.Active(), "Here");
  EXPECT_FALSE(f.overlay->gameObject()->activeSelf());
  ASSERT_EQ(f.world.Errors().size(), 1u);
  EXPECT_NE(f.world.Errors()[0].find("Nowhere"), std::string::npos);
}

// The condition is held against opening, not loading: Loaded is still reported, but Opening does
// not follow. Six seconds leave ample time beyond the closing and the delay, about 2 s together,
// so running out of steps shows that the overlay is waiting.
TEST(Transition, AConditionThatNeverHoldsKeepsTheOverlayClosed) {
  Fixture f;
  f.overlay->LoadSceneByName_Transition("tests/Transit", [] { return false; });
  EXPECT_FALSE(f.RunOut(6));
  EXPECT_EQ(f.States(), (std::vector<State>{State::Closing, State::Closed, State::Loaded}));
  EXPECT_TRUE(f.overlay->gameObject()->activeSelf());
}

TEST(Transition, TheGameModeIsInTransitionWhileClosedAndInCameraOnceOpen) {
  Fixture f;
  GameMode::Instance();  // made while the overlay exists: it listens
  std::vector<GameMode::States> seen;
  // The recorder is added after the game mode exists and notes the phase at each report, one entry
  // per state of kAll. The expected values count on the game mode having already handled that
  // report: Transition at Closing, and Camera only at the fifth, Open.
  f.overlay->transitionEvent +=
      Transition::Listener::Keyed(&seen, [&seen](const engine::Object*, const TransitionEvent&) {
        seen.push_back(GameMode::Instance()->currentState());
      });
  f.overlay->LoadSceneByName_Transition("tests/Transit");
  ASSERT_TRUE(f.RunOut());
  using P = GameMode::States;
  EXPECT_EQ(seen, (std::vector<P>{P::Transition, P::Transition, P::Transition, P::Transition,
                                  P::Camera}));
}

// The second scene brings its own overlay and curtain. Overlays and curtains are counted apart, so
// a child left behind by its removed parent would show up. Objects already marked for destruction
// are passed over, and the instance must still be the first overlay.
TEST(Transition, ADuplicateOverlayInALaterSceneRemovesItselfWhole) {
  Fixture f;
  f.world.LoadSceneJson("Later", kOverlay);
  f.world.Step(2);
  int overlays = 0, curtains = 0;
  f.world.engine().ForEachObject([&](GameObject* go) {
    if (go->destroyRequested()) return;
    overlays += go->name() == "Overlay";
    curtains += go->name() == "Curtain";
  });
  EXPECT_EQ(overlays, 1);
  EXPECT_EQ(curtains, 1);
  EXPECT_EQ(Transition::Instance(), f.overlay);
}

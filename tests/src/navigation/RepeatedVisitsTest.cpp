// The game as it starts from its first scene, taken from the menu into the
// Forest and home again several times: the game mode hears the very first
// trip, and nothing that lives for the whole run grows visit after visit.
#include <gtest/gtest.h>

#include <chrono>
#include <functional>
#include <string>
#include <thread>
#include <vector>

#include "engine/assets/SceneLoader.h"
#include "engine/core/Engine.h"
#include "engine/core/Scene.h"
#include "engine/testing/World.h"
#include "engine/ui/RectTransform.h"
#include "src/Registration.h"
#include "src/audio/GlobalSoundEmmiter.h"
#include "src/foundation/CoroutineHolder.h"
#include "src/game/flow/GameMode.h"
#include "src/input/TouchEventManager.h"
#include "src/navigation/Transition.h"
#include "tests/src/navigation/FromTheStart.h"

using Corvale::Tools::CoroutineHolder;
using Corvale::Tools::GlobalSoundEmmiter;
using Corvale::Tools::TouchEventManager;
using namespace navtest;

namespace {

// What the run keeps between visits, taken in the menu after each return.
struct Kept {
  std::size_t registrants = 0;  // every phase's list of the game mode
  std::size_t pumped = 0;       // the task holder's pumped list
  std::size_t tasks = 0;        // frame tasks the engine runs
  std::size_t pooled = 0;       // free sound sources in the emitter's pools
  std::size_t touchListeners = 0;
  std::size_t transitionListeners = 0;
  std::size_t persistentObjects = 0;

  bool operator==(const Kept&) const = default;
};

std::ostream& operator<<(std::ostream& out, const Kept& k) {
  return out << "{registrants " << k.registrants << ", pumped " << k.pumped << ", tasks " << k.tasks
             << ", pooled " << k.pooled << ", touch listeners " << k.touchListeners
             << ", transition listeners " << k.transitionListeners << ", persistent objects "
             << k.persistentObjects << "}";
}

class RepeatedVisits : public navtest::FromTheStart {
 protected:
  // The first scene as the game loads it; nothing else is made up front.
  void SetUp() override {
    LoadStart();
    if (HasFatalFailure()) return;
    ASSERT_TRUE(StepUntil([&] { return Active() == "Menu"; }, 1.5f)) << "the menu never came";
    ASSERT_TRUE(StepUntil([&] { return world.Find("Start Curtain") == nullptr; }, 3.0f));
    world.StepSeconds(0.8f);  // the play button has popped up
  }

  // Into the Forest until its first object is being coloured.
  void ToTheForest() {
    Tap("Play Forest");
    ASSERT_TRUE(StepUntilLoaded([&] { return Active() == "Forest"; })) << "Forest never loaded";
    ASSERT_TRUE(TransitionDone());
    ASSERT_TRUE(Painting());
  }

  void Home() {
    Tap("Home");
    ASSERT_TRUE(BackInTheMenu());
    world.StepSeconds(0.8f);
  }

  std::size_t Registrants() {
    std::size_t n = 0;
    for (int p = 0; p < static_cast<int>(Phase::Count); ++p)
      n += GameMode::Instance()->linkObjects(static_cast<Phase>(p)).size();
    return n;
  }

  Kept Measure() {
    Kept k;
    k.registrants = Registrants();
    k.pumped = CoroutineHolder::enumerators().size();
    k.tasks = world.engine().runningTaskCount();
    if (auto* sound = engine::FindObjectOfType<GlobalSoundEmmiter>())
      for (const std::string& name : sound->PoolNames()) k.pooled += sound->FreeCount(name);
    if (auto* touch = engine::FindObjectOfType<TouchEventManager>())
      k.touchListeners = touch->OnRelease.Count() + touch->OnDrag.Count();
    k.transitionListeners = Transition::Instance()->transitionEvent.Count();
    world.engine().ForEachObject([&](GameObject* go) {
      if (!go->destroyRequested() && go->scene() == &world.engine().persistentScene())
        ++k.persistentObjects;
    });
    return k;
  }
};

}  // namespace

// Nothing in the test makes the game mode: the run's own start must, so that
// the first trip from the menu already moves the phase at Closing.
TEST_F(RepeatedVisits, TheFirstTripFromTheMenuIsHeardAtClosing) {
  std::vector<TransitionState> reports;
  std::vector<Phase> phases;
  Transition* t = Transition::Instance();
  ASSERT_NE(t, nullptr);
  t->transitionEvent +=
      Transition::Listener::Keyed(&reports, [&](const engine::Object*, const TransitionEvent& e) {
        reports.push_back(e.state());
        phases.push_back(GameMode::Instance()->currentState());
      });
  Tap("Play Forest");
  ASSERT_TRUE(StepUntilLoaded([&] { return Active() == "Forest"; }));
  ASSERT_TRUE(TransitionDone());
  ASSERT_EQ(reports.size(), 5u);
  EXPECT_EQ(reports.front(), TransitionState::Closing);
  EXPECT_EQ(phases.front(), Phase::Transition) << "the game mode missed the first Closing";
  EXPECT_TRUE(world.Errors().empty()) << world.Errors().front();
}

// Five visits: the game mode's lists in the level and everything the run keeps
// in the menu are the same after the last visit as after the first.
TEST_F(RepeatedVisits, FiveVisitsToTheForestLeaveNothingBehind) {
  std::vector<std::size_t> inLevel;
  std::vector<Kept> inMenu;
  for (int visit = 0; visit < 5; ++visit) {
    ToTheForest();
    if (HasFatalFailure()) return;
    inLevel.push_back(Registrants());
    Home();
    if (HasFatalFailure()) return;
    inMenu.push_back(Measure());
  }
  for (int visit = 1; visit < 5; ++visit) {
    EXPECT_EQ(inLevel[visit], inLevel[0]) << "in the Forest, visit " << visit + 1;
    EXPECT_EQ(inMenu[visit], inMenu[0]) << "in the menu, after visit " << visit + 1;
  }
  EXPECT_EQ(inMenu.back().registrants, 0u) << "the menu has no registrant";
  EXPECT_TRUE(world.Errors().empty()) << world.Errors().front();
}

// The game as a child starts it: the curtain of the first scene, the menu, the
// carousel, each level through the transition, and home again by the house
// button or the back key.
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <functional>
#include <set>
#include <string>
#include <thread>
#include <vector>

#include "engine/assets/SceneLoader.h"
#include "engine/core/Engine.h"
#include "engine/core/Scene.h"
#include "engine/core/Transform.h"
#include "engine/render/Camera.h"
#include "engine/scene/SceneManager.h"
#include "engine/testing/World.h"
#include "engine/ui/RectTransform.h"
#include "src/Registration.h"
#include "src/game/colouring/ObjectMenu.h"
#include "src/game/flow/GameMode.h"
#include "src/navigation/MenuFoldUnfold.h"
#include "src/navigation/Transition.h"
#include "tests/src/navigation/FromTheStart.h"

using Corvale::Fablewick::MenuFoldUnfold;
using namespace navtest;

namespace {

class WayInAndOut : public navtest::FromTheStart {
 protected:
  void SetUp() override { LoadStart(); }

  MenuFoldUnfold* Carousel() {
    GameObject* go = world.Find("Carousel");
    return go ? go->GetComponent<MenuFoldUnfold>() : nullptr;
  }

  void Turn(const std::string& arrow) {
    Tap(arrow);
    world.StepSeconds(1.4f);  // one turn of the carousel
  }

  // Records the transition's reports from now on.
  void Listen() {
    Transition* t = Transition::Instance();
    ASSERT_NE(t, nullptr);
    t->transitionEvent += Transition::Listener::Keyed(
        &reports, [this](const engine::Object*, const TransitionEvent& e) {
          reports.push_back(e.state());
          phases.push_back(GameMode::Instance()->currentState());
        });
  }

  // The menu's play button for the level shown goes into Forest and on to its first flight.
  void PlayForest() { PlayLevel("Forest", 0); }

  // The level shown at that place of the carousel starts from its play button.
  void PlayLevel(const std::string& level, int place) {
    reports.clear();
    phases.clear();
    ASSERT_EQ(Carousel()->Current(), place);
    world.StepSeconds(0.8f);  // the play button has popped up
    const int flights = world.LogCount("Start Camera movement");
    Tap("Play " + level);
    ASSERT_TRUE(StepUntilLoaded([&] { return Active() == level; })) << level << " never loaded";
    ASSERT_TRUE(StepUntil([&] { return world.LogCount("Start Camera movement") > flights; }, 1));
    ASSERT_TRUE(TransitionDone());
    const std::vector<TransitionState> order{TransitionState::Closing, TransitionState::Closed,
                                             TransitionState::Loaded, TransitionState::Opening,
                                             TransitionState::Open};
    EXPECT_EQ(reports, order) << level;
    ASSERT_EQ(phases.size(), 5u);
    EXPECT_EQ(phases[1], Phase::Transition) << "the phase is Transition once closing began";
    // The level's flight ends with Paint: the overlay's Open must not undo it.
    EXPECT_TRUE(Painting()) << "the first flight of " << level << " never reached the first object";
  }

  // Only the menu and what survives every load is left.
  void ExpectOnlyTheMenu() {
    ASSERT_TRUE(BackInTheMenu());
    EXPECT_EQ(world.engine().loadedScenes().size(), 1u);
    EXPECT_EQ(world.Find("Home UI"), nullptr);
    EXPECT_EQ(world.Find("Colourables"), nullptr);
    // The overlay, the task holder and the sound emitter live for the whole run.
    const std::set<std::string> persistent{"Transition", "[SINGLETON]Corvale.Tools.CoroutineHolder",
                                           "Sound"};
    for (GameObject* go : world.engine().persistentScene().GetRootGameObjects())
      EXPECT_TRUE(persistent.count(go->name())) << go->name() << " outlived its scene";
  }

  std::vector<TransitionState> reports;
  std::vector<Phase> phases;
};

}  // namespace

TEST_F(WayInAndOut, CurtainMenuCarouselForestAndHomeByTheHouse) {
  // The curtain: its banner shows over the first scene, then the menu comes.
  world.Step();
  ASSERT_NE(world.Find("Start Curtain"), nullptr);
  ASSERT_TRUE(StepUntil([&] { return Active() == "Menu"; }, 1.2f)) << "the menu never came";
  EXPECT_NE(world.Find("Start Curtain"), nullptr) << "the curtain goes out over the menu";
  ASSERT_TRUE(StepUntil([&] { return world.Find("Start Curtain") == nullptr; }, 3.0f));
  Listen();

  // The mushroom's cap floods with a new colour under a finger.
  auto* cap = world.Find("Cap")->GetComponent<Corvale::Fablewick::ObjectMenu>();
  const engine::Vector3 p = engine::Camera::main()->WorldToScreenPoint(
      cap->transform()->position() + engine::Vector3(0, 0.4f, 0));
  world.TouchDown(0, Vector2(p.x, p.y));
  world.Step();
  world.TouchUp(0, Vector2(p.x, p.y));
  world.Step();
  EXPECT_TRUE(cap->Running());

  // Right four times comes round to the Forest again; left once is the last level.
  for (int expected : {1, 2, 3, 0}) {
    Turn("Turn Right");
    EXPECT_EQ(Carousel()->Current(), expected);
  }
  Turn("Turn Left");
  EXPECT_EQ(Carousel()->Current(), 3);
  Turn("Turn Right");

  PlayForest();

  Tap("Home");
  ExpectOnlyTheMenu();
  PlayForest();
  EXPECT_TRUE(world.Errors().empty()) << world.Errors().front();
}

// Every level of the carousel that is in the game launches once and comes home
// by the house; one still to be built keeps an inert play button.
TEST_F(WayInAndOut, TheMenuLaunchesEachLevelOnceAndEachComesHome) {
  ASSERT_TRUE(StepUntil([&] { return world.Find("Carousel") != nullptr; }, 1.5f));
  world.StepSeconds(3.0f);
  Listen();
  // The carousel's order of levels, as the menu shows them.
  const std::vector<std::string> levels{"Forest", "Underwater", "Farm", "Candy"};
  std::vector<std::string> launched;
  int shown = 0;
  for (int k = 0; k < static_cast<int>(levels.size()); ++k) {
    for (; shown < k; ++shown) Turn("Turn Right");
    ASSERT_EQ(Carousel()->Current(), k);
    const std::string& level = levels[k];
    if (engine::SceneManager::GetBuildIndex(level) < 0) {
      Tap("Play " + level);
      world.Step(3);
      EXPECT_FALSE(Transition::Instance()->loading) << level;
      EXPECT_EQ(world.LogCount("LoadLevel: the level \"" + level + "\" is not in the game yet"), 1);
      continue;
    }
    PlayLevel(level, k);
    if (HasFatalFailure()) return;
    EXPECT_NE(world.Find("Colourables"), nullptr) << level;
    launched.push_back(level);
    Tap("Home");
    ExpectOnlyTheMenu();
    if (HasFatalFailure()) return;
    EXPECT_EQ(Carousel()->Current(), k) << "the carousel opens on the level left, " << level;
    shown = Carousel()->Current();
  }
  EXPECT_EQ(launched, levels) << "every level is in the game";
  EXPECT_TRUE(world.Errors().empty()) << world.Errors().front();
}

// A level other than the Forest: where it sits on the carousel and the arrow
// that reaches it from the Forest in one turn.
struct LauncherCase {
  std::string level;
  int place;
  std::string arrow;
};

std::ostream& operator<<(std::ostream& out, const LauncherCase& c) {
  return out << c.level;
}

class WayToALevel : public WayInAndOut, public ::testing::WithParamInterface<LauncherCase> {};

// The level's play button starts it and the house brings the menu back, with
// the carousel on the level just left: its play button up, the Forest's folded.
TEST_P(WayToALevel, ItsButtonStartsItsLevelAndTheHouseComesHome) {
  const LauncherCase& c = GetParam();
  ASSERT_TRUE(StepUntil([&] { return world.Find("Carousel") != nullptr; }, 1.5f));
  world.StepSeconds(3.0f);
  Listen();
  Turn(c.arrow);
  PlayLevel(c.level, c.place);
  EXPECT_NE(world.Find("Colourables"), nullptr);
  Tap("Home");
  ExpectOnlyTheMenu();
  EXPECT_EQ(Carousel()->Current(), c.place);
  world.StepSeconds(1.5f);
  EXPECT_NEAR(world.Find("Play " + c.level)->transform()->localScale().x, 1, 0.01);
  EXPECT_NEAR(world.Find("Play Forest")->transform()->localScale().x, 0, 0.01);
  PlayLevel(c.level, c.place);
  EXPECT_TRUE(world.Errors().empty()) << world.Errors().front();
}

INSTANTIATE_TEST_SUITE_P(Levels, WayToALevel,
                         ::testing::Values(LauncherCase{"Underwater", 1, "Turn Right"},
                                           LauncherCase{"Candy", 3, "Turn Left"}),
                         [](const auto& info) { return info.param.level; });

TEST_F(WayInAndOut, TheBackKeyGoesHomeFromTheForestAndQuitsFromTheMenu) {
  ASSERT_TRUE(StepUntil([&] { return world.Find("Carousel") != nullptr; }, 1.5f));
  world.StepSeconds(3.0f);
  Listen();
  PlayForest();

  world.PressKey(engine::KeyCode::Escape);
  world.Step(2);
  EXPECT_FALSE(world.engine().quitRequested()) << "the back key in a level goes home";
  ExpectOnlyTheMenu();
  PlayForest();

  world.PressKey(engine::KeyCode::Escape);
  world.Step(2);
  ExpectOnlyTheMenu();
  // In the menu the back key closes the grown-ups panel first.
  Tap("Grown-ups");
  ASSERT_TRUE(world.Find("Grown-ups Panel")->activeSelf());
  world.PressKey(engine::KeyCode::Escape);
  world.Step(2);
  EXPECT_FALSE(world.Find("Grown-ups Panel")->activeSelf());
  EXPECT_FALSE(world.engine().quitRequested());
  world.PressKey(engine::KeyCode::Escape);
  world.Step(2);
  EXPECT_TRUE(world.engine().quitRequested());
  EXPECT_EQ(world.LogCount("Exit application"), 1);
  EXPECT_TRUE(world.Errors().empty()) << world.Errors().front();
}

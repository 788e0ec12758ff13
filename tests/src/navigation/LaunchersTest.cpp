// The level menu's carousel and the small launchers: the start-up curtain,
// the play buttons, the home button and the back key next to it.
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <map>
#include <string>
#include <thread>
#include <vector>

#include "engine/animation/Animator.h"
#include "engine/core/Engine.h"
#include "engine/core/Input.h"
#include "engine/core/Scene.h"
#include "engine/core/Time.h"
#include "engine/services/Application.h"
#include "engine/testing/World.h"
#include "engine/ui/Button.h"
#include "src/Registration.h"
#include "src/game/colouring/ColorsMenu.h"
#include "src/game/colouring/ObjectMenu.h"
#include "src/navigation/ButtonHome.h"
#include "src/navigation/LoadLevel.h"
#include "src/navigation/LoadScene.h"
#include "src/navigation/MenuFoldUnfold.h"
#include "src/navigation/Transition.h"
#include "tests/src/foundation/AnimatorTestKit.h"

using Corvale::Fablewick::ButtonHome;
using Corvale::Fablewick::ColorsMenu;
using Corvale::Fablewick::LoadLevel;
using Corvale::Fablewick::MenuFoldUnfold;
using Corvale::Fablewick::ObjectMenu;
using engine::Animator;
using engine::GameObject;
using engine::testing::World;
using Levels = MenuFoldUnfold::Levels;

namespace {

// The frame length of these tests. Delays are counted in simulated time, so 1.1 s takes about 33
// steps however fast the machine is.
constexpr float kDt = 1.0f / 30.0f;

World::Options Opts() {
  World::Options o;
  o.deltaTime = kDt;
  return o;
}

// A carousel of four groups; every item counts its "Fold" and "Unfold"
// triggers, and each item holds a menu object.
struct Carousel {
  World world{Opts()};
  MenuFoldUnfold* menu = nullptr;
  ColorsMenu* palette = nullptr;
  // The same animators, in the same order, as the lists of the menu, kept here so that a test can
  // read the trigger counts by level.
  std::map<Levels, std::vector<Animator*>> items;

  // Builds the scene but steps no frame. Tests call Settle() first, which also lets the opening
  // fold and unfold run out before anything is counted.
  explicit Carousel(int perGroup = 2) {
    Corvale::RegisterAllTypes();
    world.LoadScene("Menu", [&](engine::Scene&) {
      palette = GameObject::New("Palette")->AddComponent<ColorsMenu>();
      palette->colors = {engine::Color(1, 0, 0, 1)};
      menu = GameObject::New("Carousel")->AddComponent<MenuFoldUnfold>();
      menu->triggerFold = "Fold";
      menu->triggerUnfold = "Unfold";
      for (Levels level : {Levels::Forest, Levels::Underwater, Levels::Farm, Levels::Candy})
        for (int i = 0; i < perGroup; ++i) {
          // The names repeat from group to group, so the items are reached through the map and not
          // by name.
          GameObject* go = GameObject::New("Item " + std::to_string(i));
          auto* a = go->AddComponent<Animator>();
          a->runtimeAnimatorController(animtest::CountingController({"Fold", "Unfold"}));
          GameObject::New("Decoration")->transform()->SetParent(go->transform(), false);
          // The decoration is the item's only child, so GetChild(0) finds it here and again in the
          // recolouring test.
          go->transform()->GetChild(0)->gameObject()->AddComponent<ObjectMenu>();
          items[level].push_back(a);
          Group(level).emplace_back(a);
        }
    });
  }

  // Returns the menu's own list by reference, so the constructor's emplace_back fills the menu
  // itself and not a copy.
  std::vector<engine::Ref<Animator>>& Group(Levels level) {
    switch (level) {
      case Levels::Forest:
        return menu->forestItems;
      case Levels::Underwater:
        return menu->underwaterItems;
      case Levels::Farm:
        return menu->farmItems;
      // Candy leaves the switch for the final return, which gives the function a result on every
      // path.
      case Levels::Candy:
        break;
    }
    return menu->candyItems;
  }

  // How often every item of level has had trigger.
  std::vector<int> Fired(Levels level, const char* trigger) {
    // One count per item in group order, so a group of two whose items each fired once gives {1,
    // 1}.
    std::vector<int> out;
    for (Animator* a : items[level]) out.push_back(animtest::FiredCount(*a, trigger));
    return out;
  }
  // Steps past every item's longest delay (one second).
  void Settle() { world.StepSeconds(1.1f); }
};

}  // namespace

TEST(MenuFoldUnfold, StartsOnTheFirstLevelWithTheOthersFolded) {
  Carousel c;
  c.Settle();
  EXPECT_EQ(engine::Application::targetFrameRate(), 30);
  EXPECT_EQ(c.Fired(Levels::Forest, "Unfold"), (std::vector<int>{1, 1}));
  // The level about to unfold is not folded first: a late fold would hide it again.
  EXPECT_EQ(c.Fired(Levels::Forest, "Fold"), (std::vector<int>{0, 0}));
  for (Levels level : {Levels::Underwater, Levels::Farm, Levels::Candy}) {
    EXPECT_EQ(c.Fired(level, "Fold"), (std::vector<int>{1, 1}));
    EXPECT_EQ(c.Fired(level, "Unfold"), (std::vector<int>{0, 0}));
  }
}

struct TurnCase {
  const char* name;
  std::vector<int> turns;  // +1 right, -1 left
  int current;
  Levels shown;
};

class CarouselTurns : public ::testing::TestWithParam<TurnCase> {};

TEST_P(CarouselTurns, WrapBothWaysInTheAuthoredOrder) {
  Carousel c;
  c.Settle();
  // A turn takes two calls: argument 1 folds the level on show, and argument 0 moves on and
  // unfolds the next. Settling after each pair lets the delayed triggers fire before the next
  // turn.
  for (int t : GetParam().turns) {
    if (t > 0) {
      c.menu->TurnRight(1);
      c.menu->TurnRight(0);
    } else {
      c.menu->TurnLeft(1);
      c.menu->TurnLeft(0);
    }
    c.Settle();
  }
  EXPECT_EQ(c.menu->Current(), GetParam().current);
  // At least one rather than exactly one: Forest already unfolded at start-up, so coming back to
  // it adds to an earlier count.
  for (int n : c.Fired(GetParam().shown, "Unfold")) EXPECT_GE(n, 1);
}

// With four levels the index wraps at both ends: one left from 0 gives 3, and four rights go 1, 2,
// 3, 0. The case names become test names, so they keep to letters, digits and underscores.
INSTANTIATE_TEST_SUITE_P(
    MenuFoldUnfold, CarouselTurns,
    ::testing::Values(TurnCase{"left_from_the_first_is_the_last", {-1}, 3, Levels::Candy},
                      TurnCase{"right_from_the_last_is_the_first", {-1, 1}, 0, Levels::Forest},
                      TurnCase{"farm_comes_before_candy", {1, 1}, 2, Levels::Farm},
                      TurnCase{"four_rights_come_round", {1, 1, 1, 1}, 0, Levels::Forest}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(MenuFoldUnfold, ATurnFoldsTheOldLevelFirstAndUnfoldsTheNewOneAfter) {
  Carousel c;
  c.Settle();
  c.menu->TurnRight(1);
  EXPECT_EQ(c.menu->Current(), 0) << "the first call only folds";
  c.Settle();
  // Forest is not folded at start-up, so this single fold belongs to the turn.
  EXPECT_EQ(c.Fired(Levels::Forest, "Fold"), (std::vector<int>{1, 1}));
  // Settle() outlasts the longest delay, so a zero here means the unfold was never started, not
  // that it is still waiting.
  EXPECT_EQ(c.Fired(Levels::Underwater, "Unfold"), (std::vector<int>{0, 0}));
  c.menu->TurnRight(0);
  c.Settle();
  EXPECT_EQ(c.Fired(Levels::Underwater, "Unfold"), (std::vector<int>{1, 1}));
}

TEST(MenuFoldUnfold, ThreeItemsPopAtTheirOwnMomentsWithinASecondRecolouredAtOnce) {
  Carousel c(3);
  c.Settle();
  // Changed after start-up, when the palette was red. The menu objects can only turn blue if the
  // turn reads the palette again.
  c.palette->colors = {engine::Color(0, 0, 1, 1)};
  // Only the second half of a turn: the call with 0 unfolds the next level even when no folding
  // call came before it.
  c.menu->TurnRight(0);
  // The menu objects of every item take the new colour in the call itself.
  for (Animator* a : c.items[Levels::Underwater]) {
    // No frame has been stepped since the turn, so the colour cannot have come with a delayed
    // unfold. Red has a blue part of 0, hence the check on b.
    auto* m = a->transform()->GetChild(0)->gameObject()->GetComponent<ObjectMenu>();
    EXPECT_FLOAT_EQ(m->Actual().b, 1.0f);
  }
  // -1 marks an item that has not fired yet. The loop writes each entry once, so it keeps the
  // first frame in which the trigger was seen.
  std::vector<float> fired(3, -1);
  const float start = engine::Time::time();
  // 40 frames are about 1.33 s, longer than the limit checked below, so an item that is slightly
  // late is reported with its time and not as one that never unfolded.
  for (int f = 0; f < 40; ++f) {
    c.world.Step();
    for (std::size_t i = 0; i < 3; ++i)
      if (fired[i] < 0 && animtest::FiredCount(*c.items[Levels::Underwater][i], "Unfold") > 0)
        fired[i] = engine::Time::time() - start;
  }
  for (float t : fired) {
    EXPECT_GE(t, 0) << "an item never unfolded";
    // Frames are 1/30 s apart, so a delay that ends between two frames shows up only in the later
    // one. Two frames of slack put the limit at about 1.07 s.
    EXPECT_LE(t, 1.0f + 2 * kDt);
  }
  // Two items may share a frame by chance; only all three together fail.
  EXPECT_FALSE(fired[0] == fired[1] && fired[1] == fired[2]) << "all at one moment";
}

// The curtain of the first scene: "In", the load after 0.85 s, "Out" one frame
// later, then it goes 2.5 s after that.
TEST(LoadScene, TheCurtainPlaysInLoadsPlaysOutAndGoes) {
  World world(Opts());
  Corvale::RegisterAllTypes();
  Animator* a = nullptr;
  world.LoadScene("Here", [&](engine::Scene&) {
    GameObject* go = GameObject::New("Curtain");
    a = go->AddComponent<Animator>();
    a->runtimeAnimatorController(animtest::CountingController({"In", "Out"}));
    auto* ls = go->AddComponent<Corvale::Tools::LoadScene>();
    ls->sceneToLoad = "tests/Transit";
  });
  world.Step();
  EXPECT_EQ(animtest::FiredCount(*a, "In"), 1);
  // With the step before it this makes about 0.83 s, just short of the 0.85 s. The next 0.1 s goes
  // past it.
  world.StepSeconds(0.8f);
  EXPECT_EQ(world.engine().activeScene()->name(), "Here");
  world.StepSeconds(0.1f);
  EXPECT_EQ(world.engine().activeScene()->name(), "tests/Transit");
  world.Step(2);
  // An assertion that stops the test, because the animator read next belongs to the curtain and
  // would be gone with it.
  ASSERT_NE(world.Find("Curtain"), nullptr) << "it lives on over the loaded scene";
  EXPECT_EQ(animtest::FiredCount(*a, "Out"), 1);
  // About 0.1 s has passed since "Out", so this reaches roughly 2.4 s and the curtain must still
  // be there. The next 0.3 s crosses the 2.5 s mark.
  world.StepSeconds(2.3f);
  EXPECT_NE(world.Find("Curtain"), nullptr);
  world.StepSeconds(0.3f);
  EXPECT_EQ(world.Find("Curtain"), nullptr);
  EXPECT_TRUE(world.Errors().empty());
}

// The home button fires once: a second press or the back key after it does
// nothing. Without an overlay it loads at once (one warning line per launch).
struct HomeCase {
  const char* name;
  std::vector<bool> presses;  // true: the button, false: the back key
};

class HomeButton : public ::testing::TestWithParam<HomeCase> {};

TEST_P(HomeButton, FiresOnceWhateverComesNext) {
  World world(Opts());
  Corvale::RegisterAllTypes();
  ButtonHome* home = nullptr;
  world.LoadScene("Level", [&](engine::Scene&) {
    home = GameObject::New("Home")->AddComponent<ButtonHome>();
    home->scene = "Nowhere";  // not in the list: the button survives to be pressed again
  });
  world.Step();
  // Each press gets two frames of its own, so the second one meets a button that has already
  // fired.
  for (bool button : GetParam().presses) {
    if (button) {
      home->LaunchScene();
    } else {
      world.PressKey(engine::KeyCode::Escape);
    }
    world.Step(2);
  }
  EXPECT_TRUE(home->isLock);
  // The scene never changes here, so the number of launches is read from the log instead: one
  // warning line is one launch.
  EXPECT_EQ(world.LogCount("is loaded without a transition"), 1);
}

// The four cases are all the orders of two presses from the two sources.
INSTANTIATE_TEST_SUITE_P(ButtonHome, HomeButton,
                         ::testing::Values(HomeCase{"press_twice", {true, true}},
                                           HomeCase{"press_then_back", {true, false}},
                                           HomeCase{"back_then_press", {false, true}},
                                           HomeCase{"back_twice", {false, false}}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(ButtonHome, TheBackKeyInALevelGoesHomeAndDoesNotQuit) {
  World world(Opts());
  Corvale::RegisterAllTypes();
  world.LoadSceneJson("Level", R"({"objects": [
    {"name": "Back Key", "components": [{"type": "Corvale.Tools.Exit"}]},
    {"name": "Home", "components": [{"type": "Corvale.Fablewick.ButtonHome",
                                     "fields": {"scene": "tests/Transit"}}]}]})");
  world.Step();
  // Both Exit and the home button can act on this key. The stack is empty, which would make Exit
  // quit if the home button did not take the press.
  world.PressKey(engine::KeyCode::Escape);
  world.Step(3);
  EXPECT_FALSE(world.engine().quitRequested());
  EXPECT_FALSE(world.LogContains("Exit application"));
  EXPECT_EQ(world.engine().activeScene()->name(), "tests/Transit");
}

// The album in free play: the back key closes it first and goes home only on
// the next press, whether the back-key service updates before or after the
// home button.
class HomeUnderAPanel : public ::testing::TestWithParam<bool> {};

TEST_P(HomeUnderAPanel, TheBackKeyClosesTheOpenPanelBeforeGoingHome) {
  World world(Opts());
  Corvale::RegisterAllTypes();
  // The pieces end in a comma because the panel always follows them. Swapping them swaps the order
  // of the objects in the scene, which is what the parameter tests.
  const std::string exit =
      R"({"name": "Back Key", "components": [{"type": "Corvale.Tools.Exit"}]},)";
  const std::string home =
      R"({"name": "Home", "components": [{"type": "Corvale.Fablewick.ButtonHome",
                                "fields": {"scene": "tests/Transit"}}]},)";
  world.LoadSceneJson("Level", "{\"objects\": [" + (GetParam() ? exit + home : home + exit) + R"(
    {"name": "Panel", "id": "panel", "active": false, "components": [
      {"type": "Corvale.Tools.BackButtonRegister", "fields": {"toRegister": [{"ref": "panel"}]}}]}]})");
  world.Step();
  GameObject* panel = world.Find("Panel");
  panel->SetActive(true);
  // Lets a frame pass with the panel open before the key goes down.
  world.Step();
  world.PressKey(engine::KeyCode::Escape);
  // Three frames leave room for a home button that updates after Exit, and so finds the panel
  // already closed, to go home by mistake on the same press.
  world.Step(3);
  EXPECT_FALSE(panel->activeSelf());
  EXPECT_EQ(world.engine().activeScene()->name(), "Level") << "the press closed the panel only";
  world.PressKey(engine::KeyCode::Escape);
  world.Step(3);
  EXPECT_EQ(world.engine().activeScene()->name(), "tests/Transit");
  EXPECT_FALSE(world.engine().quitRequested());
}

INSTANTIATE_TEST_SUITE_P(ButtonHome, HomeUnderAPanel, ::testing::Bool(), [](const auto& info) {
  return std::string(info.param ? "exit_first" : "home_first");
});

TEST(LoadLevel, ALevelNotInTheGameYetIsInertWithOneLinePerTap) {
  World world(Opts());
  Corvale::RegisterAllTypes();
  // The second object has a LoadLevel but no Button to listen to. It must start without an error,
  // which the last check covers.
  world.LoadSceneJson("Menu", R"({"objects": [
    {"name": "Play Space", "components": [{"type": "Button"},
      {"type": "Corvale.Fablewick.LoadLevel", "fields": {"scene": "Space"}}]},
    {"name": "No Button", "components": [
      {"type": "Corvale.Fablewick.LoadLevel", "fields": {"scene": "Space"}}]}]})");
  world.Step();
  world.Find("Play Space")->GetComponent<engine::Button>()->onClick.Invoke();
  world.Step(3);
  EXPECT_EQ(world.engine().activeScene()->name(), "Menu");
  // Exactly one line also means that nothing was logged at start-up, before the tap.
  EXPECT_EQ(world.LogCount("LoadLevel: the level \"Space\" is not in the game yet"), 1);
  EXPECT_TRUE(world.Errors().empty());
}

TEST(ButtonHome, APressWhileTheLevelStillOpensKeepsTheButtonForLater) {
  World world(Opts());
  Corvale::RegisterAllTypes();
  world.LoadSceneJson("Menu", R"({"objects": [
    {"name": "Overlay", "components": [{"type": "Corvale.Tools.Transition", "fields": {"delay": 0.2}}]}]})");
  world.Step();
  auto* overlay = Corvale::Tools::Transition::Instance();
  ASSERT_NE(overlay, nullptr);
  // Holds the overlay shut: the transition polls this through the lambda, which refers to the
  // local variable, so the test decides when the level may open.
  bool open = false;
  overlay->LoadSceneByName_Transition("tests/Transit", [&open] { return open; });
  // The scene is loaded on a worker thread, so each round also sleeps a millisecond of real time.
  // The limit of 200 rounds ends the loop if the load never completes.
  for (int i = 0; i < 200 && world.engine().activeScene()->name() != "tests/Transit"; ++i) {
    world.Step();
    std::this_thread::sleep_for(std::chrono::milliseconds(1));
  }
  ASSERT_EQ(world.engine().activeScene()->name(), "tests/Transit");
  // The level's home button, pressed while the overlay has not opened yet.
  auto* home = GameObject::New("Home")->AddComponent<ButtonHome>();
  home->scene = "Menu";
  home->LaunchScene();
  EXPECT_FALSE(home->isLock) << "dropped by the running transition, so not used up";
  open = true;
  // At most 60 frames, two simulated seconds, for the overlay to finish opening.
  for (int i = 0; i < 60 && overlay->loading; ++i) world.Step();
  ASSERT_FALSE(overlay->loading);
  // The same button is now used by key. It can only lock here because the dropped press left it
  // unlocked.
  world.PressKey(engine::KeyCode::Escape);
  world.Step();
  EXPECT_TRUE(home->isLock);
  EXPECT_TRUE(overlay->loading) << "the way home runs now";
}

TEST(LoadLevel, TwoTapsWithinOneTransitionStartOnlyOne) {
  World world(Opts());
  Corvale::RegisterAllTypes();
  world.LoadSceneJson("Menu", R"({"objects": [
    {"name": "Overlay", "components": [{"type": "Corvale.Tools.Transition", "fields": {"delay": 0.3}}]},
    {"name": "Play", "components": [{"type": "Button"},
      {"type": "Corvale.Fablewick.LoadLevel", "fields": {"scene": "tests/Transit"}}]}]})");
  world.Step();
  auto* overlay = Corvale::Tools::Transition::Instance();
  // Counts the Closing events, one for each transition that starts, so a second transition would
  // make it 2.
  int closings = 0;
  overlay->transitionEvent += Corvale::Tools::Transition::Listener::Keyed(
      &closings, [&closings](const engine::Object*, const Corvale::Tools::TransitionEvent& e) {
        // The comparison adds 1 for Closing and 0 for the other states.
        closings += e.state() == Corvale::Tools::TransitionState::Closing;
      });
  // Held as a Ref: the level loads on a worker and may replace the menu (and
  // its button) within the step between the taps.
  engine::Ref<engine::Button> play(world.Find("Play")->GetComponent<engine::Button>());
  play->onClick.Invoke();
  world.Step();
  // If the menu has already been replaced, the Ref is empty and the second tap is left out; the
  // checks below hold either way.
  if (play) play->onClick.Invoke();
  for (int i = 0; i < 300 && overlay->loading; ++i) {
    world.Step();
    std::this_thread::sleep_for(std::chrono::milliseconds(1));
  }
  EXPECT_FALSE(overlay->loading);
  EXPECT_EQ(closings, 1);
  EXPECT_EQ(world.engine().activeScene()->name(), "tests/Transit");
}

/*
 * Plays the back key against a rating prompt in a small scene that also has an exit component and
 * a touch manager. Opening the prompt pauses touches, and the back key runs the method wired to it
 * in the scene, DelayRateMe, which closes the prompt and resumes them. When no prompt is left to
 * deal with, the same key asks the app to quit.
 */
#include "src/navigation/BackButtonEvent.h"

#include <gtest/gtest.h>

#include "engine/app/PlayerPrefs.h"
#include "engine/core/Engine.h"
#include "engine/testing/World.h"
#include "src/Registration.h"
#include "src/gate/RateMe.h"
#include "src/input/TouchEventManager.h"

using Corvale::Tools::RateMe;
using Corvale::Tools::TouchEventManager;

namespace {

// The menu's rating prompt: the back key answers "later" through the prompt's
// own operation, so the touch manager is resumed.
struct Prompt {
  engine::testing::World world;
  RateMe* rate = nullptr;
  engine::GameObject* container = nullptr;

  Prompt() {
    // The scene names its components by type string, so the types must be registered before it is
    // loaded.
    Corvale::RegisterAllTypes();
    world.LoadSceneJson("Menu", R"({"objects": [
      {"name": "Back Key", "components": [{"type": "Corvale.Tools.Exit"}]},
      {"name": "Touch", "components": [{"type": "Corvale.Tools.TouchEventManager"}]},
      {"name": "Rating", "components": [{"type": "Corvale.Tools.RateMe", "id": "rateme", "fields": {
        "container": {"ref": "prompt"}, "enjoy": {"ref": "enjoy"}, "feedback": {"ref": "feedback"}}}]},
      {"name": "Prompt", "id": "prompt", "active": false, "components": [
        {"type": "Corvale.Tools.BackButtonEvent", "fields": {"onResolve": [
          {"target": {"ref": "rateme", "component": "Corvale.Tools.RateMe"}, "method": "DelayRateMe"}]}}],
       "children": [{"name": "Enjoy", "id": "enjoy"}, {"name": "Feedback", "id": "feedback"}]}]})");
    world.Step();
    rate = engine::FindObjectOfType<RateMe>();
    container = world.Find("Prompt");
  }
  void Back() {
    world.PressKey(engine::KeyCode::Escape);
    world.Step(2);
  }
  bool Paused() { return Corvale::Tools::MonoStatic<TouchEventManager>::Instance()->paused(); }
};

}  // namespace

TEST(BackButtonEvent, TheBackKeyClosesAnOpenPromptThroughItsOwnOperation) {
  Prompt p;
  p.rate->StartRateMe();
  ASSERT_TRUE(p.Paused());
  p.Back();
  EXPECT_FALSE(p.container->activeSelf());
  EXPECT_FALSE(p.Paused()) << "the touches came back";
  // Answering "later" stores 1, while a refusal stores 2, as the next test expects.
  EXPECT_EQ(engine::PlayerPrefs::GetInt("shown"), 1);
  EXPECT_FALSE(p.world.engine().quitRequested());
}

TEST(BackButtonEvent, APromptClosedByItsButtonsOnlyLeavesTheStackOnTheNextBack) {
  Prompt p;
  p.rate->StartRateMe();
  p.rate->EnjoyResponse("no");
  p.rate->FeedBackResponse("no");  // refused: never asked again
  ASSERT_EQ(engine::PlayerPrefs::GetInt("shown"), 2);
  // The prompt was closed without the back key, so its entry is still on the stack. This press
  // only removes that entry: the stored 2 does not change to 1 and the app does not quit.
  p.Back();
  EXPECT_EQ(engine::PlayerPrefs::GetInt("shown"), 2) << "the closed prompt was not answered again";
  EXPECT_FALSE(p.world.engine().quitRequested());
  // The stack is empty now, so this second press reaches the exit component.
  p.Back();
  EXPECT_TRUE(p.world.engine().quitRequested());
}

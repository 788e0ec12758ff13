/*
 * Checks that the back key answers an open rating prompt through RateMe itself instead of merely
 * hiding it. Each test builds a small menu scene and shows the prompt with StartRateMe, which also
 * pauses the touches; the prompt is then closed by the key or by an answer. The outcome is read
 * from the active flags, the paused flag, the stored "shown" value and the quit request.
 */
#include "src/navigation/BackButtonEvent.h"

#include <gtest/gtest.h>

#include "engine/core/Engine.h"
#include "engine/services/PlayerPrefs.h"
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
    Corvale::RegisterAllTypes();
    // Prompt and Panel start inactive, so neither takes a back press until a test shows it. Panel
    // lists itself as the object its registrant closes.
    world.LoadSceneJson("Menu", R"({"objects": [
      {"name": "Back Key", "components": [{"type": "Corvale.Tools.Exit"}]},
      {"name": "Touch", "components": [{"type": "Corvale.Tools.TouchEventManager"}]},
      {"name": "Rating", "components": [{"type": "Corvale.Tools.RateMe", "id": "rateme", "fields": {
        "container": {"ref": "prompt"}, "enjoy": {"ref": "enjoy"}, "feedback": {"ref": "feedback"}}}]},
      {"name": "Prompt", "id": "prompt", "active": false, "components": [
        {"type": "Corvale.Tools.BackButtonEvent", "fields": {"onResolve": [
          {"target": {"ref": "rateme", "component": "Corvale.Tools.RateMe"}, "method": "DelayRateMe"}]}}],
       "children": [{"name": "Enjoy", "id": "enjoy"}, {"name": "Feedback", "id": "feedback"}]},
      {"name": "Panel", "id": "panel", "active": false, "components": [
        {"type": "Corvale.Tools.BackButtonRegister", "fields": {"toRegister": [{"ref": "panel"}]}}]}]})");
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
  // Makes the later check for false meaningful: the touches really were paused first.
  ASSERT_TRUE(p.Paused());
  p.Back();
  EXPECT_FALSE(p.container->activeSelf());
  EXPECT_FALSE(p.Paused()) << "the touches came back";
  // "Later" stores 1 and a refusal stores 2, so the value tells which operation closed the prompt.
  EXPECT_EQ(engine::PlayerPrefs::GetInt("shown"), 1);
  EXPECT_FALSE(p.world.engine().quitRequested());
}

TEST(BackButtonEvent, APromptClosedByItsButtonsLeavesTheStackAtOnce) {
  Prompt p;
  p.rate->StartRateMe();
  p.rate->EnjoyResponse("no");
  p.rate->FeedBackResponse("no");  // refused: never asked again
  ASSERT_EQ(engine::PlayerPrefs::GetInt("shown"), 2);
  // Nothing is open any more, so this press has to fall through to quitting.
  p.Back();
  EXPECT_EQ(engine::PlayerPrefs::GetInt("shown"), 2) << "the closed prompt was not answered again";
  EXPECT_TRUE(p.world.engine().quitRequested())
      << "the back press after the prompt was not swallowed";
}

// The grown-ups panel with the prompt opened over it: after "later" the
// first back press closes the panel (it used to go to the hidden prompt).
TEST(BackButtonEvent, AfterLaterTheNextBackClosesThePanelBelow) {
  Prompt p;
  engine::GameObject* panel = p.world.Find("Panel");
  // Shown before the prompt, so the panel lies below it on the stack.
  panel->SetActive(true);
  p.rate->StartRateMe();
  p.rate->DelayRateMe();
  ASSERT_FALSE(p.container->activeSelf());
  p.Back();
  EXPECT_FALSE(panel->activeSelf());
  EXPECT_FALSE(p.world.engine().quitRequested());
  EXPECT_TRUE(p.world.Errors().empty());
}

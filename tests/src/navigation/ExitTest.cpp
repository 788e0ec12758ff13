/*
 * Exercises the back-key stack with simulated key presses and direct calls on two hidden panels.
 * Showing a panel puts its registrant on the stack of Exit; a back press resolves the top entry,
 * which hides that panel, and with nothing on the stack it requests quitting. The order in which a
 * test shows the panels therefore decides what each press does.
 */
#include "src/navigation/Exit.h"

#include <gtest/gtest.h>

#include "engine/core/Engine.h"
#include "engine/core/Input.h"
#include "engine/testing/World.h"
#include "src/Registration.h"
#include "src/navigation/BackButtonRegister.h"

using Corvale::Tools::BackButtonRegister;
using Corvale::Tools::Exit;
using engine::GameObject;

namespace {

// Two hidden panels, each closed by its own registrant.
struct Fixture {
  engine::testing::World world;
  GameObject* first = nullptr;
  GameObject* second = nullptr;
  Fixture() {
    Corvale::RegisterAllTypes();
    // The scene holds no Exit object, so the service has to come into being by itself when it is
    // first needed.
    world.LoadSceneJson("Panels", R"({"objects": [
      {"name": "First", "id": "first", "active": false, "components": [
        {"type": "Corvale.Tools.BackButtonRegister", "fields": {"toRegister": [{"ref": "first"}]}}]},
      {"name": "Second", "id": "second", "active": false, "components": [
        {"type": "Corvale.Tools.BackButtonRegister", "fields": {"toRegister": [{"ref": "second"}]}}]}
    ]})");
    world.Step();
    first = Find("First");
    second = Find("Second");
  }
  // Looks among registrants, inactive ones included, because the panels start hidden. An object
  // without a BackButtonRegister is not found and gives nullptr.
  static GameObject* Find(const char* name) {
    for (auto* r : engine::FindObjectsOfType<BackButtonRegister>(true))
      if (r->gameObject()->name() == name) return r->gameObject();
    return nullptr;
  }
  static BackButtonRegister* Reg(GameObject* go) { return go->GetComponent<BackButtonRegister>(); }
  void Back() {
    world.PressKey(engine::KeyCode::Escape);
    world.Step(2);
  }
  bool Quit() { return world.engine().quitRequested(); }
};

}  // namespace

TEST(Exit, BackClosesTheLastPanelFirstAndQuitsWhenNothingIsOpen) {
  Fixture f;
  f.first->SetActive(true);
  f.second->SetActive(true);
  f.Back();
  EXPECT_TRUE(f.first->activeSelf());
  EXPECT_FALSE(f.second->activeSelf());
  f.Back();
  EXPECT_FALSE(f.first->activeSelf());
  EXPECT_FALSE(f.Quit());
  EXPECT_FALSE(f.world.LogContains("Exit application"));
  f.Back();
  EXPECT_TRUE(f.Quit());
  EXPECT_EQ(f.world.LogCount("Exit application"), 1);
}

// The back key is read three ways (the Escape key code, the "Cancel" button,
// the key named "escape"), all of them in the frame it goes down only: held
// for many frames and then released, it closes one panel, and in that frame
// each of the three reads true.
TEST(Exit, AHeldBackKeyClosesOnePanelAndItsReleaseNothing) {
  Fixture f;
  f.first->SetActive(true);
  f.second->SetActive(true);
  // Unlike Back(), this leaves the key down, so the frames that follow are frames of holding.
  f.world.KeyDown(engine::KeyCode::Escape);
  f.world.Step();
  EXPECT_TRUE(engine::Input::GetKeyDown(engine::KeyCode::Escape));
  EXPECT_TRUE(engine::Input::GetButtonDown("Cancel"));
  EXPECT_TRUE(engine::Input::GetKeyDown("escape"));
  EXPECT_FALSE(f.second->activeSelf());
  f.world.Step(5);
  EXPECT_FALSE(engine::Input::GetButtonDown("Cancel"));
  EXPECT_FALSE(engine::Input::GetKeyDown("escape"));
  f.world.KeyUp(engine::KeyCode::Escape);
  f.world.Step(2);
  EXPECT_TRUE(f.first->activeSelf()) << "held and released: still one panel";
  EXPECT_EQ(Exit::Instance()->stack().size(), 1u);
  EXPECT_FALSE(f.Quit());
}

TEST(Exit, APanelHiddenAnotherWayStillTakesABackPress) {
  Fixture f;
  f.first->SetActive(true);
  f.first->SetActive(false);  // hidden without its registrant
  // Hiding the panel directly left its entry on the stack. This press uses that entry up, and only
  // the next one finds the stack empty.
  f.Back();
  EXPECT_FALSE(f.Quit()) << "the press went to the hidden panel";
  f.Back();
  EXPECT_TRUE(f.Quit());
}

TEST(Exit, APanelShownTwiceIsOnTheStackTwice) {
  Fixture f;
  f.first->SetActive(true);
  f.first->SetActive(false);
  f.first->SetActive(true);
  // Entries are not merged: the first showing left one and the second added another. The first
  // press hides the panel, the second uses up the older entry, and the third quits.
  EXPECT_EQ(Exit::Instance()->stack().size(), 2u);
  f.Back();
  f.Back();
  EXPECT_FALSE(f.Quit());
  f.Back();
  EXPECT_TRUE(f.Quit());
}

TEST(Exit, ManualResolveOffTheTopClosesThePanelButKeepsTheStack) {
  Fixture f;
  f.first->SetActive(true);
  f.second->SetActive(true);
  // The stack is first, second. Resolving first hides it but removes nothing, as second is on top;
  // resolving second then takes the top entry off, leaving the one of first.
  Fixture::Reg(f.first)->ManualResolve();
  EXPECT_FALSE(f.first->activeSelf());
  EXPECT_EQ(Exit::Instance()->stack().size(), 2u);
  Fixture::Reg(f.second)->ManualResolve();
  EXPECT_FALSE(f.second->activeSelf());
  EXPECT_EQ(Exit::Instance()->stack().size(), 1u);
}

TEST(Exit, UnRegisterAndClickAutoResolveActOnlyOnTheTop) {
  Fixture f;
  Exit* exit = Exit::Instance();
  exit->UnRegister(Fixture::Reg(f.first));  // empty stack: nothing
  exit->ClickAutoResolve(nullptr);
  f.first->SetActive(true);
  f.second->SetActive(true);
  // Ignored, since second is on top. Once second is resolved, first becomes the top and UnRegister
  // can take it off.
  exit->ClickAutoResolve(Fixture::Reg(f.first));
  EXPECT_TRUE(f.first->activeSelf());
  exit->ClickAutoResolve(Fixture::Reg(f.second));
  EXPECT_FALSE(f.second->activeSelf());
  exit->UnRegister(Fixture::Reg(f.first));
  EXPECT_TRUE(f.first->activeSelf()) << "taken off without closing";
  EXPECT_TRUE(exit->stack().empty());
}

TEST(Exit, ADestroyedPanelOnTopIsPassedOver) {
  Fixture f;
  f.first->SetActive(true);
  f.second->SetActive(true);
  engine::Destroy(f.second);
  // Gives the destruction a frame to take effect before the key is pressed.
  f.world.Step();
  f.Back();
  EXPECT_FALSE(f.first->activeSelf()) << "the press reached the panel below";
  EXPECT_FALSE(f.Quit());
  // The message is evaluated only when the check fails, so front() is not called on an empty list.
  EXPECT_TRUE(f.world.Errors().empty()) << f.world.Errors().front();
}

TEST(Exit, ANewSceneStartsWithAnEmptyStack) {
  Fixture f;
  f.first->SetActive(true);
  // Loaded while first is still on the stack. The fixture's two pointers belong to the replaced
  // scene, so the test looks up its panel anew.
  f.world.LoadSceneJson("Next", R"({"objects": [
    {"name": "Other", "id": "other", "active": false, "components": [
      {"type": "Corvale.Tools.BackButtonRegister", "fields": {"toRegister": [{"ref": "other"}]}}]}]})");
  f.world.Step();
  EXPECT_EQ(engine::FindObjectOfType<Exit>(), nullptr) << "the service is not kept";
  GameObject* other = Fixture::Find("Other");
  other->SetActive(true);
  // One entry, not two: the one left open in the old scene did not carry over.
  EXPECT_EQ(Exit::Instance()->stack().size(), 1u);
  f.Back();
  EXPECT_FALSE(other->activeSelf());
  f.Back();
  EXPECT_TRUE(f.Quit());
}

/*
 * Click events are authored in scene JSON, and the tests here load a small scene, invoke the event
 * on a Clicker and look at what the target recorded or became and at the errors the world logged.
 * SetUp registers the types first, because the scenes name components and fields by their
 * registered strings. Failures show up at two moments: a call that cannot be bound is dropped with
 * an error while the scene loads, whereas a call that fails when run is logged during Invoke and
 * the rest of the list goes on.
 */
#include "engine/assets/UIEvent.h"

#include <gtest/gtest.h>

#include "ContentFixture.h"
#include "engine/assets/TypeRegistry.h"
#include "engine/testing/World.h"

using engine::UIEvent;
using fixture::Spy;

namespace {

// A button-like component holding an authored click event.
class Clicker : public engine::Behaviour {
 public:
  UIEvent onClick;
};

class UIEventTest : public ::testing::Test {
 protected:
  void SetUp() override {
    fixture::RegisterFixtureTypes();
    // The strings given here are the ones the scenes below spell out, so a rename has to be made
    // in both places.
    engine::TypeRegistry::Instance()
        .Component<Clicker>("Test.Clicker")
        .Field("onClick", &Clicker::onClick);
    content.Write("text/hello.txt", "hi");
  }
  // The argument true makes the search include inactive objects. The result is null when no object
  // of that name carries a Spy, and callers use it unchecked, so the scene must hold one.
  Spy* SpyOn(const std::string& name) {
    for (auto* s : engine::FindObjectsOfType<Spy>(true))
      if (s->gameObject()->name() == name) return s;
    return nullptr;
  }
  // Searches by type, not by object name. In a scene with two Clickers the result depends on the
  // search order.
  Clicker* Button() { return engine::FindObjectOfType<Clicker>(); }

  // Members are destroyed in reverse order, so the content folder outlives the world.
  fixture::ContentDir content;
  engine::testing::World world;
};

TEST_F(UIEventTest, PersistentCallsRunInOrderWithTheirArguments) {
  world.LoadSceneJson("Level", R"({"objects": [
    {"name": "Target", "id": "t", "components": [{"type": "Test.Spy"}]},
    {"name": "Button", "components": [{"type": "Test.Clicker", "fields": {"onClick": [
       {"target": {"ref": "t", "component": "Test.Spy"}, "method": "Ping"},
       {"target": {"ref": "t"}, "method": "SetCount", "argument": 4},
       {"target": {"ref": "t"}, "method": "SetSpeed", "argument": 0.5},
       {"target": {"ref": "t"}, "method": "SetFlag", "argument": true},
       {"target": {"ref": "t"}, "method": "Say", "argument": "hello"},
       {"target": {"ref": "t"}, "method": "Boom"},
       {"target": {"ref": "t"}, "method": "Touch", "argument": {"ref": "t"}}]}}]}]})");
  // Loading has to be clean, or the single error expected after Invoke could not be pinned on the
  // Boom call.
  ASSERT_EQ(world.Errors(), std::vector<std::string>{});
  int codeCalls = 0;
  Button()->onClick.AddListener([&] { ++codeCalls; });
  Button()->onClick.Invoke();
  // Boom leaves no entry, and Touch, authored after it, still runs. The reference argument arrives
  // as the object itself, recorded by its name.
  EXPECT_EQ(SpyOn("Target")->calls,
            (std::vector<std::string>{"Ping", "SetCount 4", "SetSpeed 0.500000", "SetFlag true",
                                      "Say hello", "Touch Target"}));
  EXPECT_EQ(codeCalls, 1);
  // The failing call is one error line; the others ran.
  ASSERT_EQ(world.Errors().size(), 1u);
  EXPECT_EQ(world.Errors()[0], "UIEvent: Boom on 'Target' failed: boom");
}

TEST_F(UIEventTest, CallsThatCannotBeBoundAreDroppedWithOneErrorEach) {
  world.LoadSceneJson("Level", R"({"objects": [
    {"name": "Target", "id": "t", "components": [{"type": "Test.Spy"}]},
    {"name": "Button", "components": [{"type": "Test.Clicker", "fields": {"onClick": [
       {"target": {"ref": "t"}, "method": "Nope"},
       {"target": {"ref": "t"}, "method": "SetCount", "argument": "four"},
       {"target": {"ref": "ghost"}, "method": "Ping"},
       {"target": {"ref": "t"}, "method": "Ping"}]}}]}]})");
  auto errors = world.Errors();
  ASSERT_EQ(errors.size(), 3u);
  // Errors do not follow the authored order: the unresolved reference at index 2 is reported ahead
  // of the bad method at 0 and the bad argument at 1. The number in each path is the call's
  // position in the authored list, counted before anything is dropped.
  EXPECT_NE(errors[0].find("fields/onClick/2/target: no object with id \"ghost\""),
            std::string::npos)
      << errors[0];
  EXPECT_NE(errors[1].find("fields/onClick/0: 'Target' has no method Nope"), std::string::npos)
      << errors[1];
  EXPECT_NE(
      errors[2].find("fields/onClick/1/argument: expected an integer for SetCount, got a string"),
      std::string::npos)
      << errors[2];
  // Four calls were authored and three dropped, which leaves the last Ping.
  EXPECT_EQ(Button()->onClick.GetPersistentEventCount(), 1);
  Button()->onClick.Invoke();
  EXPECT_EQ(SpyOn("Target")->calls, std::vector<std::string>{"Ping"});
}

TEST_F(UIEventTest, AnInstantiatedCopyCallsIntoTheCopyAndDropsCodeListeners) {
  world.LoadSceneJson("Level", R"({"objects": [
    {"name": "Widget", "id": "w", "components": [{"type": "Test.Spy"},
      {"type": "Test.Clicker", "fields": {"onClick": [{"target": {"ref": "w"}, "method": "Ping"}]}}]}]})");
  int codeCalls = 0;
  Button()->onClick.AddListener([&] { ++codeCalls; });
  // The authored target is the button's own object, so the copy's call has to be redirected to the
  // copy. The listener added in code is not carried over.
  engine::GameObject* copy = engine::Instantiate(Button()->gameObject());
  copy->GetComponent<Clicker>()->onClick.Invoke();
  EXPECT_EQ(copy->GetComponent<Spy>()->calls, std::vector<std::string>{"Ping"});
  EXPECT_TRUE(SpyOn("Widget")->calls.empty());
  EXPECT_EQ(codeCalls, 0);
}

TEST_F(UIEventTest, ACallToADestroyedTargetIsSkipped) {
  world.LoadSceneJson("Level", R"({"objects": [
    {"name": "Target", "id": "t", "components": [{"type": "Test.Spy"}]},
    {"name": "Button", "components": [{"type": "Test.Clicker", "fields": {"onClick": [
       {"target": {"ref": "t"}, "method": "Ping"}]}}]}]})");
  // Destroyed at once, without waiting for a frame, so the target is already gone when the event
  // is invoked.
  engine::DestroyImmediate(SpyOn("Target")->gameObject());
  Button()->onClick.Invoke();
  EXPECT_TRUE(world.Errors().empty());
}

}  // namespace

TEST_F(UIEventTest, SetActiveShowsOrHidesTheTargetObjectItself) {
  world.LoadSceneJson("Level", R"({"objects": [
    {"name": "Panel", "id": "p", "active": false},
    {"name": "Button", "components": [{"type": "Test.Clicker", "fields": {"onClick": [
       {"target": {"ref": "p"}, "method": "SetActive", "argument": true}]}}]},
    {"name": "Bad", "components": [{"type": "Test.Clicker", "fields": {"onClick": [
       {"target": {"ref": "p"}, "method": "SetActive", "argument": "yes"}]}}]}]})");
  // The string "yes" is rejected while the scene loads, before any event is invoked.
  ASSERT_EQ(world.Errors().size(), 1u) << "a SetActive without true or false";
  EXPECT_NE(world.Errors()[0].find("true or false"), std::string::npos);
  engine::GameObject* panel = world.Find("Panel");
  // The bad event runs first, while the panel is still hidden; after Button's call a wrongly kept
  // one could no longer be told apart.
  for (auto* c : engine::FindObjectsOfType<Clicker>(true))
    if (c->gameObject()->name() == "Bad") c->onClick.Invoke();
  EXPECT_FALSE(panel->activeSelf()) << "the bad call was dropped";
  Button()->onClick.Invoke();
  EXPECT_TRUE(panel->activeSelf());
}

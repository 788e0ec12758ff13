/*
 * Records the callbacks that behaviours receive and compares their exact order with what is
 * expected. Objects are built inside a scene load, which holds callbacks back until the build
 * function returns, or added afterwards, when creation and enabling happen during the call itself.
 * Start, update and late update come only from stepping the world. The journal is declared before
 * the world because destroying the world sends further callbacks that write to it.
 */
#include <gtest/gtest.h>

#include "engine/testing/World.h"
#include "tests/engine/core/Spy.h"

using engine::GameObject;
using engine::testing::World;
using enginetest::Journal;
using enginetest::Spy;

namespace {

// Update logging is off by default, unlike in Spy itself, so that cases about creation and
// enabling are not filled with frame entries. Setting the flag after AddComponent is early enough,
// because updates come only from a step.
Spy* AddSpy(GameObject* go, Journal& j, const std::string& name, bool updates = false) {
  auto* s = go->AddComponent<Spy>(&j, name);
  s->logUpdates = updates;
  return s;
}

}  // namespace

TEST(Lifecycle, SceneLoadCreatesInFileOrderThenStartsBeforeFirstUpdate) {
  Journal j;  // outlives the world, whose teardown still reports
  World world;
  world.LoadScene("Level", [&](engine::Scene&) {
    auto* a = GameObject::New("a");
    AddSpy(a, j, "a", true);
    auto* b = GameObject::New("b");
    // Parenting b under a does not change the order: callbacks follow creation, giving a, b, c.
    b->transform()->SetParent(a->transform());
    AddSpy(b, j, "b", true);
    auto* c = GameObject::New("c");
    AddSpy(c, j, "c", true);
    // Nothing runs while the scene is being built.
    EXPECT_TRUE(j.empty());
  });
  // Each behaviour is created and enabled as a pair before the next one is touched. The frame
  // below works the other way round: one phase finishes for all three before the next phase
  // begins.
  EXPECT_EQ(j, (Journal{"a.Create", "a.Enable", "b.Create", "b.Enable", "c.Create", "c.Enable"}));
  j.clear();
  world.Step();
  EXPECT_EQ(j, (Journal{"a.Start", "b.Start", "c.Start", "a.Update", "b.Update", "c.Update",
                        "a.LateUpdate", "b.LateUpdate", "c.LateUpdate"}));
}

struct LifecycleCase {
  const char* name;
  // Runs after the scene has loaded and one frame has passed, and outside a frame. Components it
  // adds to an active object are therefore created during the call.
  std::function<void(GameObject* root, Journal& j)> act;
  // Compared directly after act with no further step, so no start or update entry can appear here.
  Journal expected;
};
void PrintTo(const LifecycleCase& c, std::ostream* os) {
  *os << c.name;
}

class LifecycleTable : public ::testing::TestWithParam<LifecycleCase> {};

TEST_P(LifecycleTable, Runs) {
  Journal j;  // outlives the world, whose teardown still reports
  World world;
  GameObject* root = nullptr;
  world.LoadScene("Level", [&](engine::Scene&) { root = GameObject::New("root"); });
  world.Step();
  GetParam().act(root, j);
  EXPECT_EQ(j, GetParam().expected);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, LifecycleTable,
    ::testing::Values(LifecycleCase{"AddComponentCreatesAndEnablesBeforeReturning",
                                    [](GameObject* r, Journal& j) {
                                      AddSpy(r, j, "s");
                                      // A marker written by the test itself. It proves that both
                                      // callbacks ran before AddComponent handed the component
                                      // back, not at some later point.
                                      j.push_back("returned");
                                    },
                                    {"s.Create", "s.Enable", "returned"}},
                      LifecycleCase{"AddComponentToInactiveObjectWaitsForActivation",
                                    [](GameObject* r, Journal& j) {
                                      r->SetActive(false);
                                      // Adding to an inactive object logs nothing. Creation is put
                                      // off until the object becomes active, so the "activate"
                                      // marker comes first.
                                      AddSpy(r, j, "s");
                                      j.push_back("activate");
                                      r->SetActive(true);
                                    },
                                    {"activate", "s.Create", "s.Enable"}},
                      LifecycleCase{"DisabledBehaviourIsCreatedButNotEnabled",
                                    [](GameObject* r, Journal& j) {
                                      r->SetActive(false);
                                      auto* s = AddSpy(r, j, "s");
                                      // Disabled before it was ever created. Activation then calls
                                      // create alone, and enable waits for the flag to be set
                                      // back.
                                      s->enabled(false);
                                      r->SetActive(true);
                                      j.push_back("enable");
                                      s->enabled(true);
                                    },
                                    {"s.Create", "enable", "s.Enable"}},
                      LifecycleCase{"DeactivatingAParentDisablesTheChild",
                                    [](GameObject* r, Journal& j) {
                                      auto* child = GameObject::New("child");
                                      child->transform()->SetParent(r->transform());
                                      AddSpy(child, j, "c");
                                      // The child's own flag stays true while its state in the
                                      // hierarchy becomes false. That is why reactivating the
                                      // parent is enough to enable the child again, and it is not
                                      // created a second time.
                                      r->SetActive(false);
                                      EXPECT_FALSE(child->activeInHierarchy());
                                      EXPECT_TRUE(child->activeSelf());
                                      r->SetActive(true);
                                    },
                                    {"c.Create", "c.Enable", "c.Disable", "c.Enable"}},
                      LifecycleCase{"DestroyImmediateDisablesThenDestroysChildrenFirst",
                                    [](GameObject* r, Journal& j) {
                                      AddSpy(r, j, "p");
                                      auto* child = GameObject::New("child");
                                      child->transform()->SetParent(r->transform());
                                      AddSpy(child, j, "c");
                                      // Drops the create and enable entries of both spies, so the
                                      // expected list holds the teardown alone.
                                      j.clear();
                                      // The teardown goes through one object completely before the
                                      // next: the child is disabled and destroyed, then the
                                      // parent. A parent can thus still be used while its children
                                      // shut down.
                                      engine::DestroyImmediate(r);
                                    },
                                    {"c.Disable", "c.Destroy", "p.Disable", "p.Destroy"}},
                      LifecycleCase{"NeverCreatedBehaviourGetsNoDestroy",
                                    [](GameObject* r, Journal& j) {
                                      r->SetActive(false);
                                      AddSpy(r, j, "s");
                                      // Create was held back by the inactive object, so its
                                      // counterpart must not run either. A destroy callback can
                                      // rely on create having run before it.
                                      engine::DestroyImmediate(r);
                                    },
                                    {}},
                      LifecycleCase{"DisablingADisabledBehaviourDoesNothing",
                                    [](GameObject* r, Journal& j) {
                                      auto* s = AddSpy(r, j, "s");
                                      s->enabled(false);
                                      // The first call has already logged the disable. Repeating
                                      // it, or deactivating the object afterwards, changes nothing
                                      // that is still enabled, so one entry is all there is.
                                      s->enabled(false);
                                      r->SetActive(false);
                                    },
                                    {"s.Create", "s.Enable", "s.Disable"}}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(Lifecycle, StartRunsOnceBeforeTheFirstUpdateEvenAfterReenabling) {
  Journal j;  // outlives the world, whose teardown still reports
  World world;
  Spy* s = nullptr;
  world.LoadScene("Level", [&](engine::Scene&) {
    s = AddSpy(GameObject::New("s"), j, "s", true);
    // Disabled while the scene is still being built, so the load creates it without enabling it,
    // and the first frame passes it by.
    s->enabled(false);
  });
  world.Step();
  EXPECT_EQ(j, (Journal{"s.Create"}));  // disabled: no start, no update
  j.clear();
  // Enable is logged by this call, and start waits for the step that follows, just before the
  // update.
  s->enabled(true);
  world.Step();
  // Switching off and on between frames logs both changes but no second "s.Start". A behaviour is
  // started once in its life, not once per enabling.
  s->enabled(false);
  s->enabled(true);
  world.Step();
  EXPECT_EQ(j, (Journal{"s.Enable", "s.Start", "s.Update", "s.LateUpdate", "s.Disable", "s.Enable",
                        "s.Update", "s.LateUpdate"}));
}

TEST(Lifecycle, BehaviourAddedDuringUpdateStartsNextFrame) {
  class Adder : public engine::Behaviour {
   public:
    void OnUpdate() override {
      // The check on added keeps this to one spy, although the update runs every frame. The spy is
      // created and enabled inside the call, in the middle of the update pass.
      if (!added) added = AddSpy(gameObject(), *journal, "late", true);
    }
    Journal* journal = nullptr;
    Spy* added = nullptr;
  };
  Journal j;  // outlives the world, whose teardown still reports
  World world;
  world.LoadScene(
      "Level", [&](engine::Scene&) { GameObject::New("a")->AddComponent<Adder>()->journal = &j; });
  world.Step();
  // The new spy gets no start, update or even late update in the frame that added it. They arrive
  // together in the next frame, so an update cannot come before its start.
  EXPECT_EQ(j, (Journal{"late.Create", "late.Enable"}));
  world.Step();
  EXPECT_EQ(
      j, (Journal{"late.Create", "late.Enable", "late.Start", "late.Update", "late.LateUpdate"}));
}

TEST(Lifecycle, ThrowingUpdateIsLoggedAndOthersStillRun) {
  class Thrower : public engine::Behaviour {
   public:
    void OnUpdate() override { throw std::runtime_error("boom"); }
  };
  Journal j;  // outlives the world, whose teardown still reports
  World world;
  world.LoadScene("Level", [&](engine::Scene&) {
    GameObject::New("bad")->AddComponent<Thrower>();
    AddSpy(GameObject::New("good"), j, "good", true);
  });
  // Two frames give two log entries: the throwing behaviour is not disabled after its first
  // failure. The good one was created after it, so its two updates show that the pass goes on past
  // the exception.
  world.Step(2);
  EXPECT_EQ(world.LogCount("boom"), 2);
  EXPECT_EQ(std::count(j.begin(), j.end(), "good.Update"), 2);
}

TEST(Lifecycle, OnCreateDuringASceneLoadFindsObjectsLaterInTheFile) {
  struct Later : engine::Behaviour {};
  struct Seeker : engine::Behaviour {
    // Called after the whole scene has been built, although this object comes first in it. If it
    // ran inside AddComponent, Later would not exist yet and found would not match.
    void OnCreate() override { found = engine::FindObjectOfType<Later>(); }
    Later* found = nullptr;
  };
  World world;
  Seeker* seeker = nullptr;
  Later* later = nullptr;
  world.LoadScene("Level", [&](engine::Scene&) {
    seeker = GameObject::New("first")->AddComponent<Seeker>();
    later = GameObject::New("second")->AddComponent<Later>();
  });
  EXPECT_EQ(seeker->found, later);
}

/*
 * Compares three ways of sharing one instance of a class. MonoStatic only finds a component that
 * is already in the scene, MonoSingleton creates a named object when it finds none, and Singleton
 * manages a plain object outside the scene. The component versions keep the instance in a slot
 * that is filled before Init runs, and the order of those two steps decides what nested calls and
 * a failing Init see. Small subclasses count their Init and Deinit calls, and each test starts its
 * own World, which begins with an empty slot.
 */
#include <gtest/gtest.h>

#include <stdexcept>

#include "engine/testing/World.h"
#include "src/foundation/MonoSingleton.h"
#include "src/foundation/MonoStatic.h"
#include "src/foundation/Singleton.h"

using engine::GameObject;
using engine::testing::World;

namespace {

// Counts its Init/Deinit calls; optionally asks for its own Instance inside Init.
class Service : public Corvale::Tools::MonoStatic<Service> {
 public:
  int inits = 0;
  int deinits = 0;
  bool reenter = false;
  bool failInit = false;
  Service* seenInInit = nullptr;

 protected:
  void Init() override {
    // The count goes up before anything can throw, so a failed attempt is included in it.
    ++inits;
    // This nested call gets the stored instance. If the slot were filled only after Init, the call
    // would start another Init and never end.
    if (reenter) seenInInit = Instance();
    if (failInit) throw std::runtime_error("init failed");
  }
  void Deinit() override { ++deinits; }
};

class Made : public Corvale::Tools::MonoSingleton<Made> {
 public:
  // This text forms the second half of the name given to the created object.
  static constexpr const char* kFullTypeName = "Corvale.Tests.Made";
  int inits = 0;

 protected:
  void Init() override { ++inits; }
};

class Plain : public Corvale::Tools::Singleton<Plain> {
 public:
  int inits = 0;

 protected:
  void Init() override { ++inits; }
};

int CountNamed(World& world, const std::string& name) {
  int n = 0;
  world.engine().ForEachObject([&](GameObject* go) {
    // Objects already marked for destruction are left out, since they can still be listed until
    // the engine removes them.
    if (go->name() == name && !go->destroyRequested()) ++n;
  });
  return n;
}

}  // namespace

TEST(MonoStatic, DuplicateRemovesOnlyItsOwnComponent) {
  World world;
  Service *a = nullptr, *b = nullptr;
  world.LoadScene("S", [&](engine::Scene&) {
    a = GameObject::New("a")->AddComponent<Service>();
    b = GameObject::New("b")->AddComponent<Service>();
  });
  // The component is destroyed during the step, after which the raw pointer b may no longer be
  // read. These references turn empty instead.
  engine::Ref<Service> refB(b);
  engine::Ref<GameObject> bObject(b->gameObject());
  world.Step();
  EXPECT_EQ(Service::Instance(), a);
  EXPECT_EQ(a->inits, 1);
  EXPECT_EQ(a->deinits, 0);
  EXPECT_FALSE(refB);  // the duplicate's component is gone, its object stays
  ASSERT_TRUE(bObject);
  EXPECT_EQ(bObject->GetComponent<Service>(), nullptr);
  EXPECT_TRUE(world.Errors().empty());
}

namespace {
struct Counter : Corvale::Tools::MonoStatic<Counter> {
  // The counter is static because the duplicate is destroyed before it could be asked. It keeps
  // its value from test to test, so a test must reset it.
  static inline int deinits = 0;
  void Deinit() override { ++deinits; }
};
}  // namespace

TEST(MonoStatic, DuplicateRunsDeinitTwice) {
  // Once on self-elimination and once more from the destruction hook.
  Counter::deinits = 0;
  World world;
  world.LoadScene("S", [&](engine::Scene&) {
    GameObject::New("a")->AddComponent<Counter>();
    GameObject::New("b")->AddComponent<Counter>();
  });
  world.Step();
  // Both calls come from the duplicate, since the first component is still alive, as the next
  // check shows.
  EXPECT_EQ(Counter::deinits, 2);
  EXPECT_EQ(engine::FindObjectsOfType<Counter>().size(), 1u);
}

TEST(MonoStatic, InstanceBeforeFirstFrameInitsOnce) {
  World world;
  Service* s = nullptr;
  world.LoadScene("S", [&](engine::Scene&) { s = GameObject::New("s")->AddComponent<Service>(); });
  EXPECT_EQ(Service::Instance(), s);
  // Instance found the component before any frame and ran Init itself, so the first-frame hook
  // must not run it again.
  EXPECT_EQ(s->inits, 1);
  world.Step(2);  // its own first-frame hook finds itself current
  EXPECT_EQ(s->inits, 1);
  EXPECT_EQ(Service::Instance(), s);
}

TEST(MonoStatic, NeverCreatesAndLooksAgainAfterDestruction) {
  World world;
  Service *a = nullptr, *b = nullptr;
  world.LoadScene("S", [&](engine::Scene&) {});
  EXPECT_EQ(Service::Instance(), nullptr);
  EXPECT_EQ(world.engine().activeScene()->objectCount(), 0u);

  a = GameObject::New("a")->AddComponent<Service>();
  world.Step();
  ASSERT_EQ(Service::Instance(), a);
  engine::Destroy(a->gameObject());
  // Destroy only marks the object; the step carries it out, and then the slot no longer yields a.
  world.Step();
  EXPECT_EQ(Service::Instance(), nullptr);
  b = GameObject::New("b")->AddComponent<Service>();
  // The null result just before was not remembered as an answer, so each access with an empty slot
  // searches again.
  EXPECT_EQ(Service::Instance(), b);  // found before its first frame
  EXPECT_EQ(b->inits, 1);
}

TEST(MonoStatic, ReentrantInitSeesStoredInstance) {
  World world;
  Service* s = nullptr;
  world.LoadScene("S", [&](engine::Scene&) {
    s = GameObject::New("s")->AddComponent<Service>();
    // The flag is set while the scene is being built, before anything has asked for the instance
    // and set off Init.
    s->reenter = true;
  });
  EXPECT_EQ(Service::Instance(), s);
  EXPECT_EQ(s->seenInInit, s);
  EXPECT_EQ(s->inits, 1);
}

TEST(MonoStatic, InitErrorReachesCallerAndSlotKeepsInstance) {
  World world;
  Service* s = nullptr;
  world.LoadScene("S", [&](engine::Scene&) {
    s = GameObject::New("s")->AddComponent<Service>();
    s->failInit = true;
  });
  EXPECT_THROW(Service::Instance(), std::runtime_error);
  s->failInit = false;
  EXPECT_EQ(Service::Instance(), s);  // stored before Init ran; not looked up again
  // The single count comes from the failed attempt. Init is not repeated, so an instance whose
  // Init threw stays in use as it was left.
  EXPECT_EQ(s->inits, 1);
}

TEST(MonoStatic, AfterQuitNeitherSearchesNorCreates) {
  World world;
  Service* s = nullptr;
  world.LoadScene("S", [&](engine::Scene&) { s = GameObject::New("s")->AddComponent<Service>(); });
  world.Step();
  world.engine().Quit();
  engine::DestroyImmediate(s->gameObject());
  // A suitable component exists again after the quit, so a null result proves that no search took
  // place.
  Service* other = GameObject::New("other")->AddComponent<Service>();
  (void)other;
  EXPECT_EQ(Service::Instance(), nullptr);
  EXPECT_EQ(Made::Instance(), nullptr);
  EXPECT_EQ(CountNamed(world, "[SINGLETON]Corvale.Tests.Made"), 0);
}

TEST(MonoStatic, EachWorldStartsWithAnEmptySlot) {
  {
    World world;
    world.LoadScene("S", [&](engine::Scene&) { GameObject::New("s")->AddComponent<Service>(); });
    world.Step();
    // Quitting ends the first world in the state that blocks lookups. If that state or the slot
    // were carried over, the second world would not find s.
    world.engine().Quit();
  }
  World world;
  Service* s = nullptr;
  world.LoadScene("S", [&](engine::Scene&) { s = GameObject::New("s")->AddComponent<Service>(); });
  EXPECT_EQ(Service::Instance(), s);
}

TEST(MonoSingleton, CreatesOneNamedObjectAndReturnsItAgain) {
  World world;
  world.LoadScene("S", [&](engine::Scene&) {});
  Made* m = Made::Instance();
  ASSERT_NE(m, nullptr);
  EXPECT_EQ(m->gameObject()->name(), "[SINGLETON]Corvale.Tests.Made");
  EXPECT_TRUE(m->created());  // creation and enable ran before the slot was set
  EXPECT_EQ(m->inits, 1);
  // The second access returns the same object instead of creating another, and Init is not run
  // again.
  EXPECT_EQ(Made::Instance(), m);
  EXPECT_EQ(CountNamed(world, "[SINGLETON]Corvale.Tests.Made"), 1);
  world.Step(2);
  EXPECT_EQ(m->inits, 1);
}

TEST(MonoSingleton, FoundInstanceIsNotDuplicated) {
  World world;
  Made* authored = nullptr;
  world.LoadScene(
      "S", [&](engine::Scene&) { authored = GameObject::New("authored")->AddComponent<Made>(); });
  // A component placed in the scene is taken before a new one is made, whatever its object is
  // called.
  EXPECT_EQ(Made::Instance(), authored);
  EXPECT_EQ(CountNamed(world, "[SINGLETON]Corvale.Tests.Made"), 0);
}

TEST(Singleton, InitRunsOnEveryAccessOnOneInstance) {
  World world;
  Plain* p = Plain::Instance();
  ASSERT_NE(p, nullptr);
  EXPECT_EQ(Plain::Instance(), p);
  // Two accesses give two Init calls on the same object, so Init in such a class has to bear being
  // repeated.
  EXPECT_EQ(p->inits, 2);
}

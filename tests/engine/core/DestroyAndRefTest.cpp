/*
 * Covers the lifetime of objects and the scene tree: when a Ref becomes empty, what Instantiate
 * copies and redirects, which objects survive a scene load, and how reparenting treats positions
 * and cycles. Destroy only requests the removal, which happens as the world steps, so tests step
 * before they expect an empty Ref; DestroyImmediate does not wait. Objects whose disappearance is
 * watched are held in a Ref, because a raw pointer to them would dangle.
 */
#include <gtest/gtest.h>

#include "engine/testing/World.h"
#include "tests/engine/core/Spy.h"

using engine::GameObject;
using engine::Ref;
using engine::testing::World;
using enginetest::Journal;
using enginetest::Spy;

namespace {
// Has no engine base class, so it shows that Ref and the find functions also work through a plain
// interface.
struct IProbe {
  virtual ~IProbe() = default;
  virtual int Value() const = 0;
};
// The fields cover the shapes of reference that a copy has to deal with: one to another object,
// one to the component itself, and a list.
class Probe : public engine::Behaviour, public IProbe {
 public:
  int Value() const override { return 7; }
  Ref<GameObject> other;
  Ref<Probe> self;
  std::vector<Ref<engine::Transform>> list;
};
}  // namespace

TEST(Ref, EmptiesWhenTheTargetIsTornDownAtTheEndOfTheFrame) {
  World world;
  Ref<GameObject> go;
  Ref<Probe> comp;
  Ref<IProbe> iface;
  world.LoadScene("Level", [&](engine::Scene&) {
    auto* g = GameObject::New("g");
    go = g;
    comp = g->AddComponent<Probe>();
    iface = comp.get();
  });
  EXPECT_EQ(iface->Value(), 7);
  engine::Destroy(go.get());
  // A destroyed object stays readable until the flush.
  EXPECT_TRUE(go);
  EXPECT_TRUE(go->destroyRequested());
  world.Step();
  EXPECT_FALSE(go);
  EXPECT_FALSE(comp);
  EXPECT_FALSE(iface);
  EXPECT_EQ(go.get(), nullptr);
  // Access through an empty Ref throws instead of dereferencing null, for the interface Ref as
  // well.
  EXPECT_THROW(go->name(), engine::MissingReferenceError);
  EXPECT_THROW(iface->Value(), engine::MissingReferenceError);
  EXPECT_TRUE(go == nullptr);
}

TEST(Ref, EmptyRefThrowsAndComparesEqualToAnotherEmptyOne) {
  World world;
  Ref<Probe> a, b;
  EXPECT_THROW(a->Value(), engine::MissingReferenceError);
  EXPECT_TRUE(a == b);
}

TEST(Destroy, DelayedDestroyWaitsForItsTime) {
  World world;  // 60 frames per second
  Ref<GameObject> go;
  world.LoadScene("Level", [&](engine::Scene&) { go = GameObject::New("g"); });
  world.Step();
  engine::Destroy(go.get(), 0.5f);
  // Stepping to 0.45 s stays short of the 0.5 s delay, and the next 0.1 s passes it. Until the
  // delay runs out the object is not even marked, so destroyRequested is still false.
  world.StepSeconds(0.45f);
  EXPECT_TRUE(go);
  EXPECT_FALSE(go->destroyRequested());
  world.StepSeconds(0.1f);
  EXPECT_FALSE(go);
}

TEST(Destroy, DestroyingAComponentKeepsTheObject) {
  Journal j;  // outlives the world, whose teardown still reports
  World world;
  Ref<GameObject> go;
  Ref<Spy> spy;
  world.LoadScene("Level", [&](engine::Scene&) {
    go = GameObject::New("g");
    spy = go->AddComponent<Spy>(&j, "s");
    // Without update entries the journal holds just the lifecycle calls, which makes the exact
    // comparison below possible.
    spy->logUpdates = false;
  });
  world.Step();
  // Drops the entries from creation, so that only those caused by Destroy remain.
  j.clear();
  engine::Destroy(spy.get());
  EXPECT_TRUE(spy);
  world.Step();
  EXPECT_FALSE(spy);
  EXPECT_TRUE(go);
  EXPECT_EQ(go->GetComponent<Spy>(), nullptr);
  EXPECT_EQ(j, (Journal{"s.Disable", "s.Destroy"}));
}

TEST(Destroy, DestroyingTwiceAndNullAreHarmless) {
  World world;
  Ref<GameObject> go;
  world.LoadScene("Level", [&](engine::Scene&) { go = GameObject::New("g"); });
  engine::Destroy(go.get());
  // The object is already marked but still readable, so the second request goes to a live object
  // and must add nothing.
  engine::Destroy(go.get());
  engine::Destroy(nullptr);
  engine::DestroyImmediate(nullptr);
  world.Step();
  EXPECT_FALSE(go);
  EXPECT_TRUE(world.Errors().empty());
}

TEST(Destroy, TransformCannotBeDestroyedAlone) {
  World world;
  Ref<GameObject> go;
  world.LoadScene("Level", [&](engine::Scene&) { go = GameObject::New("g"); });
  engine::DestroyImmediate(go->transform());
  EXPECT_TRUE(go);
  // An object cannot exist without its transform, so the request is refused with one error and the
  // object stays.
  EXPECT_EQ(world.Errors().size(), 1u);
}

TEST(Instantiate, CopiesTheTreeAndPointsInnerReferencesIntoTheCopy) {
  World world;
  GameObject* original = nullptr;
  GameObject* outside = nullptr;
  world.LoadScene("Level", [&](engine::Scene&) {
    outside = GameObject::New("outside");
    original = GameObject::New("tree");
    auto* child = GameObject::New("child");
    child->transform()->SetParent(original->transform());
    child->transform()->localPosition({1, 2, 3});
    child->layer(5);
    child->tag("Player");
    auto* p = original->AddComponent<Probe>();
    // References into the tree (child, the component itself, the first list entry) must be
    // redirected in a copy. Those to outside, in the list and on the child's Probe, must stay as
    // they are.
    p->other = child;
    p->self = p;
    p->list = {child->transform(), outside->transform()};
    auto* q = child->AddComponent<Probe>();
    q->other = outside;
  });
  GameObject* a = engine::Instantiate(original);
  // A second copy is made to show that copies do not share their children.
  GameObject* b = engine::Instantiate(original);
  ASSERT_NE(a, nullptr);
  EXPECT_EQ(a->name(), "tree(Clone)");
  for (GameObject* copy : {a, b}) {
    auto* child = copy->transform()->Find("child");
    ASSERT_NE(child, nullptr);
    EXPECT_EQ(child->localPosition(), engine::Vector3(1, 2, 3));
    EXPECT_EQ(child->gameObject()->layer(), 5);
    EXPECT_TRUE(child->gameObject()->CompareTag("Player"));
    auto* p = copy->GetComponent<Probe>();
    // Compares with this copy's own child, not the original's.
    EXPECT_EQ(p->other.get(), child->gameObject());
    EXPECT_EQ(p->self.get(), p);
    ASSERT_EQ(p->list.size(), 2u);
    EXPECT_EQ(p->list[0].get(), child);
    EXPECT_EQ(p->list[1].get(), outside->transform());
    EXPECT_EQ(child->gameObject()->GetComponent<Probe>()->other.get(), outside);
  }
  // Each copy must point at its own child, so the two pointers differ.
  EXPECT_NE(a->GetComponent<Probe>()->other.get(), b->GetComponent<Probe>()->other.get());
  // The original is untouched.
  EXPECT_EQ(original->GetComponent<Probe>()->other.get(),
            original->transform()->Find("child")->gameObject());
}

TEST(Instantiate, UnderAParentKeepsLocalValuesAndRunsTheLifecycle) {
  Journal j;  // outlives the world, whose teardown still reports
  World world;
  GameObject* original = nullptr;
  GameObject* parent = nullptr;
  world.LoadScene("Level", [&](engine::Scene&) {
    parent = GameObject::New("parent");
    parent->transform()->position({10, 0, 0});
    original = GameObject::New("item");
    // Inactive before the Spy is added, so neither Create nor Enable runs on the original and the
    // journal stays empty.
    original->SetActive(false);  // a template-like inactive original
    original->transform()->localPosition({1, 0, 0});
    original->AddComponent<Spy>(&j, "s")->logUpdates = false;
  });
  EXPECT_TRUE(j.empty());
  GameObject* copy = engine::Instantiate(original, parent->transform());
  EXPECT_TRUE(j.empty());  // inactive copy: not created yet
  copy->SetActive(true);
  EXPECT_EQ(j, (Journal{"s.Create", "s.Enable"}));
  // The local position (1, 0, 0) is kept under a parent at x = 10, which gives 10 + 1 = 11 in the
  // world.
  EXPECT_FLOAT_EQ(copy->transform()->position().x, 11.0f);
}

TEST(Scenes, DontDestroyOnLoadSurvivesALoadAndOthersDoNot) {
  World world;
  Ref<GameObject> kept, dropped;
  world.LoadScene("One", [&](engine::Scene&) {
    kept = GameObject::New("kept");
    dropped = GameObject::New("dropped");
  });
  // Moves the object out of scene One into the persistent scene, which loading Two does not clear.
  engine::DontDestroyOnLoad(kept.get());
  world.LoadScene("Two", nullptr);
  EXPECT_TRUE(kept);
  EXPECT_FALSE(dropped);
  EXPECT_EQ(kept->scene(), &world.engine().persistentScene());
}

TEST(Scenes, FindObjectOfTypeSkipsInactiveObjectsAndSearchesThePersistentScene) {
  World world;
  Probe* persistent = nullptr;
  world.LoadScene("One", [&](engine::Scene&) {
    auto* off = GameObject::New("off");
    off->AddComponent<Probe>();
    off->SetActive(false);
  });
  // The only Probe so far sits on an inactive object, so the default search finds nothing.
  EXPECT_EQ(engine::Object::FindObjectOfType<Probe>(), nullptr);
  auto* p = GameObject::New("p");
  persistent = p->AddComponent<Probe>();
  engine::DontDestroyOnLoad(p);
  EXPECT_EQ(engine::Object::FindObjectOfType<Probe>(), persistent);
  EXPECT_EQ(engine::FindObjectOfType<IProbe>(), persistent);
  // With true the inactive Probe counts as well: the one on "off" and the persistent one make 2.
  EXPECT_EQ(engine::FindObjectsOfType<Probe>(true).size(), 2u);
}

TEST(Hierarchy, ReparentingKeepsWorldPoseAndRefusesCycles) {
  World world;
  GameObject *a = nullptr, *b = nullptr;
  world.LoadScene("One", [&](engine::Scene&) {
    a = GameObject::New("a");
    b = GameObject::New("b");
  });
  a->transform()->position({1, 2, 3});
  a->transform()->rotation(engine::Euler(0, 90, 0));
  b->transform()->position({0, 0, 5});
  b->transform()->SetParent(a->transform());
  // The parent is moved and turned by 90 degrees, yet b stays at (0, 0, 5) in the world, so
  // SetParent has to recompute its local position. The small tolerance allows for rounding in the
  // rotation.
  EXPECT_NEAR(glm::distance(b->transform()->position(), engine::Vector3(0, 0, 5)), 0, 1e-5);
  EXPECT_EQ(b->transform()->parent(), a->transform());
  a->transform()->SetParent(b->transform());  // would make a cycle
  // The refused call leaves the tree as it was: a still has no parent and b is still its child.
  EXPECT_EQ(a->transform()->parent(), nullptr);
  EXPECT_EQ(world.Errors().size(), 1u);
  EXPECT_EQ(b->transform()->GetSiblingIndex(), 0);
  EXPECT_EQ(a->transform()->Find("b"), b->transform());
  // Both searches begin with the object itself, so each returns its own transform, not that of the
  // child or parent.
  EXPECT_EQ(a->GetComponentInChildren<engine::Transform>(), a->transform());
  EXPECT_EQ(b->GetComponentInParent<engine::Transform>(), b->transform());
}

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/animation/AnimatorController.h"
#include "engine/assets/Json.h"
#include "engine/core/Time.h"
#include "engine/testing/World.h"
#include "src/Registration.h"
#include "src/foundation/CoroutineHolder.h"
#include "src/foundation/extensions/AnimatorExtensions.h"
#include "src/foundation/extensions/ComponentExtensions.h"
#include "src/foundation/extensions/ListExtensions.h"
#include "src/foundation/extensions/ValueExtensions.h"
#include "src/foundation/extensions/VectorExtensions.h"
#include "src/game/flow/Coordinator.h"

namespace ext = Corvale::Tools::Extensions;
using engine::GameObject;
using engine::testing::World;

namespace {
// The fake generators treat the upper bound as exclusive. This one picks the lowest allowed index
// each time.
struct LowGen {
  int Range(int lo, int) { return lo; }
};
struct HighGen {
  // Picks the highest allowed index, one below the exclusive upper bound.
  int Range(int, int hi) { return hi - 1; }
};
struct WildGen {
  int Range(int, int hi) { return hi + 10; }
};
}  // namespace

TEST(ListExtensions, FindIndexFirstOfTwoAndNullValue) {
  std::vector<std::string> v{"a", "b", "b"};
  EXPECT_EQ(ext::FindIndex(v, std::string("b")), 1);
  int x = 1, y = 2;
  std::vector<int*> ptrs{&x, nullptr, &y};
  EXPECT_EQ(ext::FindIndex(ptrs, static_cast<int*>(nullptr)), -1);  // not looked for
  EXPECT_EQ(ext::FindIndex(ptrs, &y), 2);
  std::function<bool(const std::string&)> none;
  EXPECT_EQ(ext::FindIndex(v, none), -1);
  // Calling an empty std::function would throw std::bad_function_call. Find has to test for that
  // and return a default-constructed element, here the empty string.
  EXPECT_EQ(ext::Find(v, none), "");
  EXPECT_EQ(ext::Find(v, [](const std::string& s) { return s == "b"; }), "b");
  EXPECT_TRUE(ext::Contains(v, std::string("a")));
}

TEST(ListExtensions, ShuffleWithFixedGenerators) {
  std::vector<int> v{1, 2};
  LowGen low;
  // A pick at the lower bound leaves the pair as it is; the pick at the upper bound further down
  // swaps it.
  ext::Shuffle(v, low);
  EXPECT_EQ(v, (std::vector<int>{1, 2}));
  HighGen high;
  ext::Shuffle(v, high);
  EXPECT_EQ(v, (std::vector<int>{2, 1}));
  std::vector<int> one{7}, none;
  ext::Shuffle(one, high);
  ext::Shuffle(none, high);
  EXPECT_EQ(one, (std::vector<int>{7}));
  WildGen wild;  // out of range: no write out of bounds
  std::vector<int> three{1, 2, 3};
  ext::Shuffle(three, wild);
  EXPECT_EQ(three, (std::vector<int>{1, 2, 3}));
}

TEST(ListExtensions, GetRandomSwapForEach) {
  World world;
  std::vector<int> empty;
  EXPECT_EQ(ext::GetRandom(empty), 0);
  std::vector<int> v{4, 5, 6};
  // One draw could land on a valid element by luck, so twenty are made, and each must come from
  // the list.
  for (int i = 0; i < 20; ++i) EXPECT_TRUE(ext::Contains(v, ext::GetRandom(v)));
  ext::Swap(v, 0, 2);
  EXPECT_EQ(v, (std::vector<int>{6, 5, 4}));
  int sum = 0;
  // Elements arrive by reference in the swapped order 6, 5, 4; the sum of 15 shows that each was
  // visited once.
  ext::ForEach(v, [&](int& e) { sum += e; });
  EXPECT_EQ(sum, 15);
  std::function<void(int&)> nothing;
  ext::ForEach(v, nothing);
}

TEST(VectorExtensions, RotateAngleApproximate) {
  auto r = ext::Rotate({1, 0}, 90);
  // The cosine of 90 degrees is not exactly zero in floating point, hence the tolerance.
  EXPECT_NEAR(r.x, 0, 1e-5);
  EXPECT_NEAR(r.y, 1, 1e-5);
  EXPECT_FLOAT_EQ(ext::LocalAngle({0, -1}), -90);
  EXPECT_FLOAT_EQ(ext::LocalAngle({0, 0}), 0);
  // By the usual atan2 rules a negative zero y with a negative x gives -180, the end that the
  // range leaves out, so this input has to be mapped to 180.
  EXPECT_FLOAT_EQ(ext::LocalAngle({-1, -0.0f}), 180);  // the range is (-180, 180]
  // The distance is 2 and so is the tolerance: the limit itself counts as equal.
  EXPECT_TRUE(ext::Approximate(engine::Vector2{0, 0}, engine::Vector2{0, 2}, 2));
  EXPECT_TRUE(ext::Approximate(engine::Vector3{0, 0, 0}, engine::Vector3{0, 0, 2}, 2));
}

TEST(StringExtensions, RemoveWhitespace) {
  EXPECT_EQ(ext::RemoveWhitespace(" x y\tz\n"), "xyz");
  EXPECT_EQ(ext::RemoveWhitespace("a\u00A0b\u3000c\u2029"), "abc");       // Unicode spaces
  // The accented letter takes two bytes in UTF-8 and must come through whole, while the space next
  // to the malformed byte is still removed.
  EXPECT_EQ(ext::RemoveWhitespace("caf\u00e9 \xff!"), "caf\u00e9\xff!");  // bad byte kept
}

TEST(ValueExtensions, IsOfExactRuntimeType) {
  World world;
  world.LoadScene("S", [](engine::Scene&) {});
  GameObject* go = GameObject::New("x");
  struct Base : engine::Behaviour {};
  struct Derived : Base {};
  // The null entry comes first to show that the search steps over it instead of stopping or
  // reading through it.
  std::vector<engine::Component*> comps{nullptr, go->transform(), go->AddComponent<Derived>()};
  EXPECT_TRUE(ext::IsOf<Derived>(comps));
  // A dynamic_cast to Base would accept the Derived component. The comparison is on the exact
  // type, so a base class does not match.
  EXPECT_FALSE(ext::IsOf<Base>(comps));
  EXPECT_TRUE(ext::IsNull(static_cast<engine::Component*>(nullptr)));
}

namespace {
struct Mark : engine::Behaviour {
  std::string id;
};
GameObject* Make(GameObject* parent, const std::string& name, const std::string& mark) {
  GameObject* go = GameObject::New(name);
  if (parent) go->transform()->SetParent(parent->transform(), false);
  // An empty mark leaves the object without a Mark, and the caller may add one later, as the
  // hierarchy test does for K.
  if (!mark.empty()) go->AddComponent<Mark>()->id = mark;
  return go;
}
}  // namespace

TEST(ComponentExtensions, HierarchyDepthCountsContributingLevels) {
  World world;
  GameObject* r = nullptr;
  world.LoadScene("S", [&](engine::Scene&) {
    r = Make(nullptr, "R", "R");
    GameObject* k = Make(r, "K", "");
    k->AddComponent<Mark>()->id = "K";  // present but refused by the filter
    Make(k, "G", "G");
  });
  std::vector<std::pair<std::string, int>> seen;
  std::function<bool(Mark*, int)> note = [&](Mark* m, int depth) {
    seen.emplace_back(m->id, depth);
    return m->id != "K";
  };
  auto kept = ext::GetComponentsHierarchy<Mark>(r, note);
  // R is accepted, so its children are at depth 1. K is refused and adds no level, so G below it
  // is also at 1, not 2. Refusing K does not cut off its subtree either.
  EXPECT_EQ(seen, (std::vector<std::pair<std::string, int>>{{"R", 0}, {"K", 1}, {"G", 1}}));
  ASSERT_EQ(kept.size(), 2u);
  EXPECT_EQ(kept[1]->id, "G");
  EXPECT_EQ(ext::GetComponentHierarchy<Mark>(r)->id, "R");
  std::function<bool(Mark*)> isG = [](Mark* m) { return m->id == "G"; };
  EXPECT_EQ(ext::GetComponentHierarchy<Mark>(r, isG)->id, "G");
  int visited = 0;
  ext::RecursiveAction(r->transform(), [&](engine::Transform*) { ++visited; });
  // The count covers the starting transform as well as K and G.
  EXPECT_EQ(visited, 3);
}

TEST(ComponentExtensions, GetCopyOfRefusesDifferentTypes) {
  World world;
  world.LoadScene("S", [](engine::Scene&) {});
  GameObject* go = GameObject::New("x");
  struct Other : engine::Behaviour {};
  Mark* m = go->AddComponent<Mark>();
  Other* o = go->AddComponent<Other>();
  try {
    // Both arguments are cast to Component, so the compiler sees equal types and the mismatch can
    // only show up at run time, as the exception.
    ext::GetCopyOf(static_cast<engine::Component*>(m), static_cast<engine::Component*>(o));
    FAIL() << "no error";
  } catch (const ext::TypeNotCompatibleError& e) {
    EXPECT_STREQ(e.what(), "Type not compatible Exception");
  }
}

TEST(ComponentExtensions, GetCopyOfCopiesRegisteredFieldsAndAddComponentUsesIt) {
  // GetCopyOf copies only the fields known to the type registry, so registration has to come
  // before the copy.
  Corvale::RegisterAllTypes();
  World world;
  using Corvale::Fablewick::Coordinator;
  Coordinator* source = nullptr;
  GameObject* target = nullptr;
  world.LoadScene("S", [&](engine::Scene&) {
    source = GameObject::New("source")->AddComponent<Coordinator>();
    target = GameObject::New("target");
  });
  source->targetEnd = target->transform();
  source->OnStaticEnd.resize(2);
  // Setting the second element, not the first, shows that the whole list with its contents is
  // copied.
  source->OnStaticEnd[1].trigger = "Wave";
  Coordinator* copy = ext::AddComponent<Coordinator>(target, source);
  ASSERT_NE(copy, nullptr);
  EXPECT_EQ(copy->TargetEnd(), target->transform());
  ASSERT_EQ(copy->OnStaticEnd.size(), 2u);
  EXPECT_EQ(copy->OnStaticEnd[1].trigger, "Wave");
  EXPECT_TRUE(world.Errors().empty());
  // An unregistered type copies nothing and says so.
  Mark* a = GameObject::New("a")->AddComponent<Mark>();
  Mark* b = GameObject::New("b")->AddComponent<Mark>();
  a->id = "A";
  // The destination comes first: b would receive a's fields. Mark is not registered, so b keeps
  // its empty id and one error is logged.
  ext::GetCopyOf(b, a);
  EXPECT_EQ(b->id, "");
  EXPECT_EQ(world.Errors().size(), 1u);
}

TEST(AnimatorExtensions, WaitUntilOrAnimationEndEndsWhenThePredicateHolds) {
  World world(World::Options{.deltaTime = 0.1f});
  Corvale::Tools::Animator* an = nullptr;
  world.LoadScene("S", [&](engine::Scene&) {
    an = GameObject::New("a")->AddComponent<Corvale::Tools::Animator>();
    // One state of 1 s on layer 0.
    an->runtimeAnimatorController(engine::AnimatorController::FromJson(
        engine::Json::parse(R"({"layers": [{"name": "Base Layer",
                                "states": [{"name": "Hold", "length": 1}]}]})"),
        "test"));
  });
  ASSERT_FLOAT_EQ(an->GetCurrentAnimatorStateInfo(0).length, 1.0f);
  bool ready = false;
  bool ended = false, endedByLength = false;
  // Yielding a task waits for that inner task to finish, so the flag turns true only when the
  // wrapped wait is over.
  auto watch = [](engine::FrameTask t, bool* flag) -> engine::FrameTask {
    co_yield t;
    *flag = true;
  };
  Corvale::Tools::CoroutineHolder::HoldCoroutine(
      watch(ext::WaitUntilOrAnimationEnd(an, [&] { return ready; }), &ended));
  Corvale::Tools::CoroutineHolder::HoldCoroutine(watch(ext::WaitAnimationEnd(an), &endedByLength));
  // Two steps of 0.1 s leave the 1 s state far from its end, and the predicate is still false, so
  // neither wait may finish.
  world.Step(2);
  EXPECT_FALSE(ended);
  ready = true;
  world.Step();
  EXPECT_TRUE(ended);  // well before the state's length
  EXPECT_FALSE(endedByLength);
  // With the three earlier steps this brings the total to about 1.3 s, past the length of the
  // state.
  world.StepSeconds(1.0f);
  EXPECT_TRUE(endedByLength);
  // A predicate that already holds at the start ends it at once, without a wait.
  bool endedAtOnce = false;
  Corvale::Tools::CoroutineHolder::HoldCoroutine(
      watch(ext::WaitUntilOrAnimationEnd(an, [] { return true; }), &endedAtOnce));
  // No step was made since the call, so the wait and its wrapper both ran to their end inside
  // HoldCoroutine.
  EXPECT_TRUE(endedAtOnce);
}

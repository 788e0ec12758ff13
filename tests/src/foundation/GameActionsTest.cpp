/*
 * Tests the GameActions helpers: delayed callbacks, searches through a transform tree, lookups in
 * vectors, the null check and small vector geometry. The timed actions are tasks that do nothing
 * until CoroutineHolder runs them and the world steps, so those tests count steps against a fixed
 * frame time. The search tests number their markers in pre-order, which lets a list of ids show
 * both what was found and in which order. Lookups that find nothing are expected to return a
 * default value or -1.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/testing/World.h"
#include "src/foundation/CoroutineHolder.h"
#include "src/foundation/GameActions.h"

using Corvale::Tools::CoroutineHolder;
using Corvale::Tools::GameActions;
using Corvale::Tools::Orientation;
using engine::GameObject;
using engine::Vector3;
using engine::testing::World;

namespace {
struct Marker : engine::Behaviour {
  int id = 0;
};

GameObject* Child(GameObject* parent, const std::string& name, int markerId = 0) {
  GameObject* go = GameObject::New(name);
  if (parent) go->transform()->SetParent(parent->transform(), false);
  // Zero stands for "no marker", so an object made with the default id carries no Marker at all
  // and a search has to pass over it.
  if (markerId) go->AddComponent<Marker>()->id = markerId;
  return go;
}

std::vector<int> Ids(const std::vector<Marker*>& ms) {
  std::vector<int> out;
  for (auto* m : ms) out.push_back(m->id);
  return out;
}
}  // namespace

TEST(TimedActions, CallbackNeverRunsInsideTheStartingCall) {
  World world;
  world.LoadScene("S", [](engine::Scene&) {});
  int timer = 0, waitNull = 0, until = 0, endOfFrame = 0;
  // Each of these conditions is met from the start, with a delay of 0 or a predicate that is true,
  // which makes them the likeliest to fire too early.
  CoroutineHolder::HoldCoroutine(GameActions::Timer(0, [&] { ++timer; }));
  CoroutineHolder::HoldCoroutine(GameActions::WaitNull([&] { ++waitNull; }));
  CoroutineHolder::HoldCoroutine(GameActions::WaitUntil([] { return true; }, [&] { ++until; }));
  CoroutineHolder::HoldCoroutine(GameActions::WaitEndOfFrame([&] { ++endOfFrame; }));
  EXPECT_EQ(timer + waitNull + until + endOfFrame, 0);
  world.Step();
  EXPECT_EQ(timer, 1);
  EXPECT_EQ(waitNull, 1);
  EXPECT_EQ(until, 1);
  EXPECT_EQ(endOfFrame, 1);
  world.Step(3);
  // Three more frames leave the sum at 4, one call per action.
  EXPECT_EQ(timer + waitNull + until + endOfFrame, 4);  // one-shot
}

TEST(TimedActions, TimerWaitsItsTimeInGameTime) {
  World world(World::Options{.deltaTime = 0.1f});
  world.LoadScene("S", [](engine::Scene&) {});
  world.Step();
  std::vector<std::any> seen;
  // The third argument is handed to the callback unchanged. The list stays empty until then, so
  // its size also tells whether the timer has fired.
  CoroutineHolder::HoldCoroutine(
      GameActions::Timer(0.5f, [&](const GameActions::Datas& d) { seen = d; }, {std::any(7)}));
  // Four steps of 0.1 s make 0.4 s, short of the 0.5 s asked for; the fifth step reaches it.
  world.Step(4);
  EXPECT_TRUE(seen.empty());
  world.Step();
  ASSERT_EQ(seen.size(), 1u);
  EXPECT_EQ(std::any_cast<int>(seen[0]), 7);
}

TEST(TimedActions, PumpedTimerStillWaitsItsWholeTime) {
  World world(World::Options{.deltaTime = 0.1f});
  world.LoadScene("S", [](engine::Scene&) {});
  world.Step();
  int fired = 0;
  // A pumped task takes no step inside the call, so its clock starts in the first frame. Five
  // frames are therefore too few and the sixth fires it. The pump also resumes it every frame
  // whatever it yields, so the timer must compare the time itself.
  CoroutineHolder::HoldCoroutine(GameActions::Timer(0.5f, [&] { ++fired; }), false);
  world.Step(5);
  EXPECT_EQ(fired, 0);
  world.Step();
  EXPECT_EQ(fired, 1);
}

TEST(HierarchySearch, PreOrderFirstAndAll) {
  World world;
  GameObject* root = nullptr;
  world.LoadScene("S", [&](engine::Scene&) {
    root = Child(nullptr, "Root");
    // Deep lies under Answer1, ahead of the siblings answer2 and Question. Pre-order gives 1, 2,
    // 3, 4, where a level-by-level walk would give 1, 3, 4, 2.
    GameObject* a = Child(root, "Answer1", 1);
    Child(a, "Deep", 2);
    Child(root, "answer2", 3);
    Child(root, "Question", 4);
  });
  auto* t = root->transform();
  EXPECT_EQ(GameActions::GetComponentHierarchy<Marker>(t)->id, 1);
  EXPECT_EQ(Ids(GameActions::GetComponentsHierarchy<Marker>(t)), (std::vector<int>{1, 2, 3, 4}));
  // The last argument turns case sensitivity on: "question" finds the object named Question only
  // when it is false.
  EXPECT_EQ(GameActions::GetComponentHierarchy<Marker>(t, "question", false)->id, 4);
  EXPECT_EQ(GameActions::GetComponentHierarchy<Marker>(t, "question", true), nullptr);
  // The text needs to match only part of the name, so "ANSWER" finds both Answer1 and answer2 when
  // case is ignored.
  EXPECT_EQ(Ids(GameActions::GetComponentsHierarchy<Marker>(t, "ANSWER", false)),
            (std::vector<int>{1, 3}));
  EXPECT_EQ(Ids(GameActions::GetComponentsHierarchy<Marker>(t, "answer", true)),
            (std::vector<int>{3}));
  std::function<bool(Marker*)> odd = [](Marker* m) { return m->id % 2 == 1; };
  EXPECT_EQ(Ids(GameActions::GetComponentsHierarchy<Marker>(t, odd)), (std::vector<int>{1, 3}));
  std::function<bool(Marker*)> big = [](Marker* m) { return m->id > 1; };
  // Answer1 fails the test with id 1, but its child Deep is still searched and comes before the
  // later siblings.
  EXPECT_EQ(GameActions::GetComponentHierarchy<Marker>(t, big)->id, 2);
}

TEST(HierarchySearch, LeafWithoutComponentAndEmptyStartGiveNothing) {
  World world;
  GameObject* leaf = nullptr;
  world.LoadScene("S", [&](engine::Scene&) { leaf = Child(nullptr, "Leaf"); });
  EXPECT_EQ(GameActions::GetComponentHierarchy<Marker>(leaf->transform()), nullptr);
  EXPECT_EQ(GameActions::GetComponentHierarchy<Marker>(nullptr), nullptr);
  EXPECT_TRUE(GameActions::GetComponentsHierarchy<Marker>(nullptr).empty());
}

TEST(ArrayOperations, FindIndexAndFind) {
  std::vector<int> empty;
  std::function<bool(const int&)> isTwo = [](const int& v) { return v == 2; };
  EXPECT_EQ(GameActions::FindIndex(empty, isTwo), -1);
  // The result for "not found" is a default int, the same as a stored 0. Only FindIndex, with its
  // -1, can tell the two apart.
  EXPECT_EQ(GameActions::Find(empty, isTwo), 0);
  std::vector<int> v{1, 2, 2};
  EXPECT_EQ(GameActions::FindIndex(v, isTwo), 1);
  EXPECT_EQ(GameActions::IndexOf(v, 2), 1);
  EXPECT_FALSE(GameActions::Contains(v, 5));
  std::vector<const char*> names{"a", "b"};
  std::function<bool(const char* const&)> none = [](const char* const&) { return false; };
  EXPECT_EQ(GameActions::Find(names, none), nullptr);
}

namespace {
// IsNull asks a type that has GetHashCode for its hash and takes 0 as null.
struct Hashed {
  int h;
  int GetHashCode() const { return h; }
};
}  // namespace

TEST(IsNull, EmptyValuesAndZeroHashes) {
  World world;
  world.LoadScene("S", [](engine::Scene&) {});
  GameObject* go = GameObject::New("x");
  engine::Ref<GameObject> ref(go);
  EXPECT_FALSE(GameActions::IsNull(ref));
  EXPECT_FALSE(GameActions::IsNull(go));
  engine::DestroyImmediate(go);
  // The check goes through the Ref, which notices the destruction. The raw pointer go still holds
  // the old address and is not used again.
  EXPECT_TRUE(GameActions::IsNull(ref));  // a destroyed object counts as null
  EXPECT_TRUE(GameActions::IsNull(static_cast<GameObject*>(nullptr)));
  EXPECT_TRUE(GameActions::IsNull(0));
  EXPECT_FALSE(GameActions::IsNull(3));
  EXPECT_TRUE(GameActions::IsNull(std::string()));
  Hashed zero{0}, one{1};
  EXPECT_TRUE(GameActions::IsNull(zero));
  EXPECT_FALSE(GameActions::IsNull(one));
  // The pointer itself is valid; the verdict comes from the hash of the object it points to.
  EXPECT_TRUE(GameActions::IsNull(&zero));
  EXPECT_FALSE(GameActions::IsNull(&one));
}

TEST(VectorOperations, ApproximateAtExactlyEpsilon) {
  // The points form a 3-4-5 triangle, so the distance is exactly 5. It passes at a tolerance of 5
  // and fails at 4.99.
  EXPECT_TRUE(GameActions::ApproximateV2({0, 0}, {3, 4}, 5));
  EXPECT_FALSE(GameActions::ApproximateV2({0, 0}, {3, 4}, 4.99f));
  EXPECT_TRUE(GameActions::ApproximateV3({1, 1, 1}, {1, 1, 3}, 2));
}

struct OrientationCase {
  const char* name;
  Vector3 to;
  Orientation expected;
};
// GoogleTest finds this overload through the namespace of the type and prints the case name in
// messages; without it the raw bytes would be shown.
void PrintTo(const OrientationCase& c, std::ostream* os) {
  *os << c.name;
}
class GetOrientation : public ::testing::TestWithParam<OrientationCase> {};
TEST_P(GetOrientation, FromOrigin) {
  // Both ends are moved by (1, 1, 1), so the result has to come from the difference between the
  // points, not from their positions.
  EXPECT_EQ(GameActions::GetOrientation({1, 1, 1}, GetParam().to + Vector3{1, 1, 1}),
            GetParam().expected);
}
// Height has no effect: a point straight below gives NONE, and {2, 7, -1} is NORTH_EAST from x = 2
// and z = -1 alone. The case names become part of the test names, so they must be unique and free
// of spaces.
INSTANTIATE_TEST_SUITE_P(
    Cases, GetOrientation,
    ::testing::Values(OrientationCase{"StraightBelow", {0, -5, 0}, Orientation::NONE},
                      OrientationCase{"NegativeZIsNorth", {0, 0, -1}, Orientation::NORTH},
                      OrientationCase{"South", {0, 0, 1}, Orientation::SOUTH},
                      OrientationCase{"West", {-1, 0, 0}, Orientation::WEST},
                      OrientationCase{"NorthEast", {2, 7, -1}, Orientation::NORTH_EAST},
                      OrientationCase{"SouthWest", {-2, 0, 3}, Orientation::SOUTH_WEST}),
    [](const auto& info) { return std::string(info.param.name); });

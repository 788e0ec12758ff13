/*
 * Drives animators through the PlayAnimations overloads and a fake source through PlaySound, then
 * checks what arrived. A record joins an item, an animator, a trigger name and a kind: the kind
 * decides whether a trigger fires or a parameter is written, while the words enable and disable
 * act on the object instead. Delayed records hold back triggers only and write other kinds at
 * once. The animation tests share AnimWorld, whose controller has a layer for each trigger, so
 * FiredCount can read the count from that layer's state.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/testing/World.h"
#include "src/foundation/GameActions.h"
#include "tests/src/foundation/AnimatorTestKit.h"

using animtest::FiredCount;
using Corvale::Tools::Animator;
using Corvale::Tools::DataEnum_Animation;
using Corvale::Tools::DataEnum_Animation_Delayed;
using Corvale::Tools::DataEnum_Animation_RandomDelayed;
using Corvale::Tools::GameActions;
using engine::GameObject;
using engine::testing::World;

namespace {
// The kind numbers as records carry them. The tests use 0 and 7 for kinds that match none of
// these.
constexpr int kFloat = 1, kInt = 3, kBool = 4, kTrigger = 9;

// A world with one object "item" carrying a controller that counts the
// triggers the tests fire and has their other parameters.
struct AnimWorld {
  // A fixed step of 0.1 s turns delays into step counts: 0.5 s is five steps.
  World world{World::Options{.deltaTime = 0.1f}};
  GameObject* item = nullptr;
  Animator* animator = nullptr;
  AnimWorld() {
    world.LoadScene("S", [&](engine::Scene&) {
      item = GameObject::New("item");
      animator = item->AddComponent<Animator>();
      // A trigger a test wants to count must be listed here, otherwise FiredCount returns -1. Each
      // layer ends at its third fired state, so counts beyond three cannot be told apart.
      animator->runtimeAnimatorController(animtest::CountingController(
          {"Show", "Pop", "Enable", "Go", "first", "second", "late", "enter", "a"},
          {{{"name", "f"}, {"type", "Float"}},
           {{"name", "speed"}, {"type", "Float"}},
           {{"name", "v"}, {"type", "Float"}},
           {{"name", "n"}, {"type", "Int"}},
           {{"name", "b"}, {"type", "Bool"}},
           {{"name", "zf"}, {"type", "Float"}},
           {{"name", "zi"}, {"type", "Int"}},
           {{"name", "zb"}, {"type", "Bool"}}}));
    });
    world.Step();
  }
  // Without the animator the record is left for the action to complete from the item. forceEnabled
  // keeps its default, true.
  DataEnum_Animation Record(const std::string& trigger, int type, bool withAnimator = true) {
    DataEnum_Animation r;
    r.item = item;
    if (withAnimator) r.animator = animator;
    r.trigger = trigger;
    r.type = type;
    return r;
  }
};
}  // namespace

TEST(AnimationRecords, CodeMadeRecordDefaultsAndDrivesItemsControllerAsTrigger) {
  AnimWorld w;
  DataEnum_Animation r;
  EXPECT_TRUE(r.forceEnabled);
  EXPECT_EQ(r.type, 0);
  EXPECT_FALSE(r.animator);
  r.item = w.item;
  r.trigger = "Show";
  GameActions::PlayAnimations(r);
  // The trigger is still pending here, so the count is state 0 plus 1. After the step the layer
  // stands in state 1 with nothing pending, which is 1 again.
  EXPECT_EQ(FiredCount(*w.animator, "Show"), 1);
  w.world.Step();  // the trigger drives its transition and is used up
  EXPECT_FALSE(w.animator->GetBool("Show"));
  EXPECT_EQ(FiredCount(*w.animator, "Show"), 1);
}

TEST(AnimationActions, RecordWithItemOnlyIsCompletedOnce) {
  AnimWorld w;
  DataEnum_Animation r = w.Record("Pop", kFloat, false);
  // The record is taken by reference and filled in, so a later play of it already has its animator
  // and kind.
  GameActions::PlayAnimations(r);
  EXPECT_EQ(r.animator.get(), w.animator);
  EXPECT_EQ(r.type, kTrigger);  // whatever the author had set
  EXPECT_EQ(FiredCount(*w.animator, "Pop"), 1);
}

TEST(AnimationActions, DisableKeywordInAnyCaseDeactivates) {
  for (const char* word : {"disable", "Disable", "DISABLE"}) {
    // Neither the kind nor forceEnabled may change the outcome, so every combination is tried in a
    // new world.
    for (int type : {kFloat, kTrigger, 0}) {
      for (bool force : {true, false}) {
        AnimWorld w;
        DataEnum_Animation r = w.Record(word, type);
        r.forceEnabled = force;
        GameActions::PlayAnimations(r);
        EXPECT_FALSE(w.item->activeSelf()) << word << " " << type << " " << force;
      }
    }
  }
}

TEST(AnimationActions, EnableKeywordActivatesAndEnablesTheController) {
  AnimWorld w;
  w.item->SetActive(false);
  w.animator->enabled(false);
  DataEnum_Animation r = w.Record("Enable", kTrigger);
  // With forceEnabled off, only the keyword itself can wake the object.
  r.forceEnabled = false;
  GameActions::PlayAnimations(r);
  EXPECT_TRUE(w.item->activeSelf());
  EXPECT_TRUE(w.animator->enabled());
  // The controller does have a trigger called "Enable", but the keyword is used up before it gets
  // there.
  EXPECT_EQ(FiredCount(*w.animator, "Enable"), 0);
}

TEST(AnimationActions, InactiveObjectWithoutForceEnabledDrivesNothing) {
  AnimWorld w;
  w.item->SetActive(false);
  DataEnum_Animation r = w.Record("Go", kTrigger);
  r.forceEnabled = false;
  GameActions::PlayAnimations(r);
  EXPECT_FALSE(w.item->activeSelf());
  EXPECT_EQ(FiredCount(*w.animator, "Go"), 0);
  r.forceEnabled = true;
  GameActions::PlayAnimations(r);
  EXPECT_TRUE(w.item->activeSelf());
  EXPECT_EQ(FiredCount(*w.animator, "Go"), 1);
}

TEST(AnimationActions, EmptyTargetsAreSkipped) {
  AnimWorld w;
  // The casts choose the overload; a bare nullptr would fit both pointer forms.
  GameActions::PlayAnimations(static_cast<GameObject*>(nullptr), "x");
  GameActions::PlayAnimations(static_cast<Animator*>(nullptr), "x");
  DataEnum_Animation none;
  GameActions::PlayAnimations(none);
  std::vector<DataEnum_Animation> empty;
  GameActions::PlayAnimations(empty);
  // The item stays alive without an animator, which is a different case from a null item.
  engine::DestroyImmediate(w.animator);
  GameActions::PlayAnimations(w.item, "x");
  EXPECT_TRUE(w.world.Errors().empty());
}

struct IntCase {
  float value;
  int expected;
};
// GoogleTest finds this by argument-dependent lookup and prints the value in its reports instead
// of raw bytes.
void PrintTo(const IntCase& c, std::ostream* os) {
  *os << c.value;
}
class IntParameter : public ::testing::TestWithParam<IntCase> {};
TEST_P(IntParameter, RoundsHalfToEven) {
  AnimWorld w;
  GameActions::PlayAnimations(w.item, w.animator, "n", true, kInt, GetParam().value);
  EXPECT_EQ(w.animator->GetInteger("n"), GetParam().expected);
}
// Halves go to the even neighbour, so 2.5 gives 2 but 3.5 gives 4. Values beyond the int range
// stop at its ends. The lowest int is written as a subtraction because 2147483648 does not fit an
// int literal.
INSTANTIATE_TEST_SUITE_P(Values, IntParameter,
                         ::testing::Values(IntCase{2.5f, 2}, IntCase{3.5f, 4}, IntCase{-2.5f, -2},
                                           IntCase{2.6f, 3}, IntCase{1e20f, 2147483647},
                                           IntCase{-1e20f, -2147483647 - 1}));

TEST(AnimationActions, ParameterKinds) {
  AnimWorld w;
  GameActions::PlayAnimations(w.item, w.animator, "f", true, kFloat, 0.25f);
  // Any value other than zero should count as true, so 2 is used rather than 1.
  GameActions::PlayAnimations(w.item, w.animator, "b", true, kBool, 2.0f);
  // An unknown kind must write nothing, so the float, the int and the bool all keep their zero
  // defaults.
  for (int unknownKind : {0, 7}) {
    for (const char* name : {"zf", "zi", "zb"})
      GameActions::PlayAnimations(w.item, w.animator, name, true, unknownKind, 1.0f);
  }
  EXPECT_FLOAT_EQ(w.animator->GetFloat("f"), 0.25f);
  EXPECT_TRUE(w.animator->GetBool("b"));
  EXPECT_FALSE(w.animator->GetBool("zb"));
  EXPECT_EQ(w.animator->GetInteger("zi"), 0);
  EXPECT_FLOAT_EQ(w.animator->GetFloat("zf"), 0.0f);
  EXPECT_FALSE(w.world.LogContains("Animator on"));  // each name and kind matched
}

TEST(DelayedAnimation, NonTriggerKindSetsItsValueAtOnce) {
  AnimWorld w;
  DataEnum_Animation_Delayed r;
  // The cast assigns only the base part of the record, so the delay fields are not touched and are
  // set separately.
  static_cast<DataEnum_Animation&>(r) = w.Record("speed", kFloat);
  r.delay = 0.5f;
  GameActions::PlayAnimations(r);
  // For a kind other than trigger, delay is not a wait but the value written: 0.5.
  EXPECT_FLOAT_EQ(w.animator->GetFloat("speed"), 0.5f);
}

TEST(DelayedAnimation, TriggerWaitsItsDelayAndRereadsTheRecord) {
  AnimWorld w;
  // The record lives inside a component, so passing that component as owner lets the timer tell
  // whether the record still exists.
  struct Owner : engine::Behaviour {
    DataEnum_Animation_Delayed record;
  };
  Owner* owner = w.item->AddComponent<Owner>();
  static_cast<DataEnum_Animation&>(owner->record) = w.Record("first", kTrigger);
  owner->record.delay = 0.5f;
  GameActions::PlayAnimations(owner->record, owner);
  owner->record.trigger = "second";  // seen when the timer fires
  // Four steps reach 0.4 s, short of the 0.5 s delay; the fifth fires it.
  w.world.Step(4);
  EXPECT_EQ(FiredCount(*w.animator, "second"), 0);
  w.world.Step();
  EXPECT_EQ(FiredCount(*w.animator, "second"), 1);
  EXPECT_EQ(FiredCount(*w.animator, "first"), 0);
}

TEST(DelayedAnimation, OwnerGoneBeforeTheTimerPlaysTheStartingValues) {
  AnimWorld w;
  struct Owner : engine::Behaviour {
    DataEnum_Animation_Delayed record;
  };
  // The owner sits on an object of its own, so destroying it leaves the item and its animator
  // alive. The record dies with it, and the timer must then play from values taken at the start.
  GameObject* holder = GameObject::New("holder");
  Owner* owner = holder->AddComponent<Owner>();
  static_cast<DataEnum_Animation&>(owner->record) = w.Record("late", kTrigger);
  owner->record.delay = 0.2f;
  GameActions::PlayAnimations(owner->record, owner);
  engine::DestroyImmediate(holder);
  w.world.Step(3);
  EXPECT_EQ(FiredCount(*w.animator, "late"), 1);
  EXPECT_TRUE(w.world.Errors().empty());
}

TEST(RandomDelayedAnimation, NonTriggerDrawsAValueInRange) {
  AnimWorld w;
  // The value is random, so twenty draws are checked against both ends of the range.
  for (int i = 0; i < 20; ++i) {
    DataEnum_Animation_RandomDelayed r;
    static_cast<DataEnum_Animation&>(r) = w.Record("v", kFloat);
    r.delay = 1;
    r.maxDelay = 2;
    GameActions::PlayAnimations(r);
    EXPECT_GE(w.animator->GetFloat("v"), 1.0f);
    EXPECT_LE(w.animator->GetFloat("v"), 2.0f);
  }
}

TEST(RandomDelayedAnimation, TriggerFiresWithinItsRange) {
  AnimWorld w;
  DataEnum_Animation_RandomDelayed r;
  static_cast<DataEnum_Animation&>(r) = w.Record("enter", kTrigger);
  r.delay = 0.3f;
  r.maxDelay = 0.6f;
  GameActions::PlayAnimations(r);
  // After 0.2 s even the shortest delay of 0.3 s has not run out; after 0.7 s even the longest of
  // 0.6 s has.
  w.world.Step(2);
  EXPECT_EQ(FiredCount(*w.animator, "enter"), 0);
  w.world.Step(5);
  EXPECT_EQ(FiredCount(*w.animator, "enter"), 1);
}

TEST(AnimationActions, ArrayFormPlaysInOrder) {
  AnimWorld w;
  // The order shows in the result: played the other way round, "a" with forceEnabled would switch
  // the item back on after the disable.
  std::vector<DataEnum_Animation> list{w.Record("a", kTrigger), w.Record("disable", kTrigger)};
  GameActions::PlayAnimations(list);
  EXPECT_EQ(FiredCount(*w.animator, "a"), 1);
  EXPECT_FALSE(w.item->activeSelf());
}

namespace {
struct SpySource {
  std::vector<int> started;
  int current = 0;
  void clip(int c) { current = c; }
  void Play() { started.push_back(current); }
};
}  // namespace

TEST(SoundActions, PlaySoundForms) {
  World world;
  SpySource s;
  GameActions::PlaySound(&s, 0);  // an empty clip plays nothing
  GameActions::PlaySound(static_cast<SpySource*>(nullptr), 3);
  EXPECT_TRUE(s.started.empty());
  GameActions::PlaySound(&s, std::vector<int>{1, 2, 3});
  EXPECT_EQ(s.started, (std::vector<int>{1, 2, 3}));
  EXPECT_EQ(s.current, 3);  // only the last is heard
  s.started.clear();
  // With true one clip of the list is chosen, so an empty list has to be caught before the choice.
  GameActions::PlaySound(&s, std::vector<int>{}, true);
  EXPECT_TRUE(s.started.empty());
  GameActions::PlaySound(&s, std::vector<int>{4, 5}, true);
  ASSERT_EQ(s.started.size(), 1u);
  EXPECT_TRUE(s.started[0] == 4 || s.started[0] == 5);
}

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/testing/World.h"
#include "src/foundation/GameActions.h"

using Corvale::Tools::Animator;
using Corvale::Tools::DataEnum_Animation;
using Corvale::Tools::DataEnum_Animation_Delayed;
using Corvale::Tools::DataEnum_Animation_RandomDelayed;
using Corvale::Tools::GameActions;
using engine::GameObject;
using engine::testing::World;

namespace {
constexpr int kFloat = 1, kInt = 3, kBool = 4, kTrigger = 9;

// A world with one object "item" carrying a controller.
struct AnimWorld {
  World world{World::Options{.deltaTime = 0.1f}};
  GameObject* item = nullptr;
  Animator* animator = nullptr;
  AnimWorld() {
    world.LoadScene("S", [&](engine::Scene&) {
      item = GameObject::New("item");
      animator = item->AddComponent<Animator>();
    });
    world.Step();
  }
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
  EXPECT_EQ(w.animator->triggerCount("Show"), 1);
}

TEST(AnimationActions, RecordWithItemOnlyIsCompletedOnce) {
  AnimWorld w;
  DataEnum_Animation r = w.Record("Pop", kFloat, false);
  GameActions::PlayAnimations(r);
  EXPECT_EQ(r.animator.get(), w.animator);
  EXPECT_EQ(r.type, kTrigger);  // whatever the author had set
  EXPECT_EQ(w.animator->triggerCount("Pop"), 1);
}

TEST(AnimationActions, DisableKeywordInAnyCaseDeactivates) {
  for (const char* word : {"disable", "Disable", "DISABLE"}) {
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
  r.forceEnabled = false;
  GameActions::PlayAnimations(r);
  EXPECT_TRUE(w.item->activeSelf());
  EXPECT_TRUE(w.animator->enabled());
  EXPECT_EQ(w.animator->triggerCount("Enable"), 0);
}

TEST(AnimationActions, InactiveObjectWithoutForceEnabledDrivesNothing) {
  AnimWorld w;
  w.item->SetActive(false);
  DataEnum_Animation r = w.Record("Go", kTrigger);
  r.forceEnabled = false;
  GameActions::PlayAnimations(r);
  EXPECT_FALSE(w.item->activeSelf());
  EXPECT_EQ(w.animator->triggerCount("Go"), 0);
  r.forceEnabled = true;
  GameActions::PlayAnimations(r);
  EXPECT_TRUE(w.item->activeSelf());
  EXPECT_EQ(w.animator->triggerCount("Go"), 1);
}

TEST(AnimationActions, EmptyTargetsAreSkipped) {
  AnimWorld w;
  GameActions::PlayAnimations(static_cast<GameObject*>(nullptr), "x");
  GameActions::PlayAnimations(static_cast<Animator*>(nullptr), "x");
  DataEnum_Animation none;
  GameActions::PlayAnimations(none);
  std::vector<DataEnum_Animation> empty;
  GameActions::PlayAnimations(empty);
  engine::DestroyImmediate(w.animator);
  GameActions::PlayAnimations(w.item, "x");
  EXPECT_TRUE(w.world.Errors().empty());
}

struct IntCase {
  float value;
  int expected;
};
void PrintTo(const IntCase& c, std::ostream* os) {
  *os << c.value;
}
class IntParameter : public ::testing::TestWithParam<IntCase> {};
TEST_P(IntParameter, RoundsHalfToEven) {
  AnimWorld w;
  GameActions::PlayAnimations(w.item, w.animator, "n", true, kInt, GetParam().value);
  EXPECT_EQ(w.animator->GetInteger("n"), GetParam().expected);
}
INSTANTIATE_TEST_SUITE_P(Values, IntParameter,
                         ::testing::Values(IntCase{2.5f, 2}, IntCase{3.5f, 4}, IntCase{-2.5f, -2},
                                           IntCase{2.6f, 3}, IntCase{1e20f, 2147483647},
                                           IntCase{-1e20f, -2147483647 - 1}));

TEST(AnimationActions, ParameterKinds) {
  AnimWorld w;
  GameActions::PlayAnimations(w.item, w.animator, "f", true, kFloat, 0.25f);
  GameActions::PlayAnimations(w.item, w.animator, "b", true, kBool, 2.0f);
  GameActions::PlayAnimations(w.item, w.animator, "z", true, 7, 1.0f);  // unknown kind
  EXPECT_FLOAT_EQ(w.animator->GetFloat("f"), 0.25f);
  EXPECT_TRUE(w.animator->GetBool("b"));
  EXPECT_FALSE(w.animator->GetBool("z"));
  EXPECT_EQ(w.animator->GetInteger("z"), 0);
  EXPECT_FLOAT_EQ(w.animator->GetFloat("z"), 0.0f);
}

TEST(DelayedAnimation, NonTriggerKindSetsItsValueAtOnce) {
  AnimWorld w;
  DataEnum_Animation_Delayed r;
  static_cast<DataEnum_Animation&>(r) = w.Record("speed", kFloat);
  r.delay = 0.5f;
  GameActions::PlayAnimations(r);
  EXPECT_FLOAT_EQ(w.animator->GetFloat("speed"), 0.5f);
}

TEST(DelayedAnimation, TriggerWaitsItsDelayAndRereadsTheRecord) {
  AnimWorld w;
  struct Owner : engine::Behaviour {
    DataEnum_Animation_Delayed record;
  };
  Owner* owner = w.item->AddComponent<Owner>();
  static_cast<DataEnum_Animation&>(owner->record) = w.Record("first", kTrigger);
  owner->record.delay = 0.5f;
  GameActions::PlayAnimations(owner->record, owner);
  owner->record.trigger = "second";  // seen when the timer fires
  w.world.Step(4);
  EXPECT_EQ(w.animator->triggerCount("second"), 0);
  w.world.Step();
  EXPECT_EQ(w.animator->triggerCount("second"), 1);
  EXPECT_EQ(w.animator->triggerCount("first"), 0);
}

TEST(DelayedAnimation, OwnerGoneBeforeTheTimerPlaysTheStartingValues) {
  AnimWorld w;
  struct Owner : engine::Behaviour {
    DataEnum_Animation_Delayed record;
  };
  GameObject* holder = GameObject::New("holder");
  Owner* owner = holder->AddComponent<Owner>();
  static_cast<DataEnum_Animation&>(owner->record) = w.Record("late", kTrigger);
  owner->record.delay = 0.2f;
  GameActions::PlayAnimations(owner->record, owner);
  engine::DestroyImmediate(holder);
  w.world.Step(3);
  EXPECT_EQ(w.animator->triggerCount("late"), 1);
  EXPECT_TRUE(w.world.Errors().empty());
}

TEST(RandomDelayedAnimation, NonTriggerDrawsAValueInRange) {
  AnimWorld w;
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
  w.world.Step(2);
  EXPECT_EQ(w.animator->triggerCount("enter"), 0);
  w.world.Step(5);
  EXPECT_EQ(w.animator->triggerCount("enter"), 1);
}

TEST(AnimationActions, ArrayFormPlaysInOrder) {
  AnimWorld w;
  std::vector<DataEnum_Animation> list{w.Record("a", kTrigger), w.Record("disable", kTrigger)};
  GameActions::PlayAnimations(list);
  EXPECT_EQ(w.animator->triggerCount("a"), 1);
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
  GameActions::PlaySound(&s, std::vector<int>{}, true);
  EXPECT_TRUE(s.started.empty());
  GameActions::PlaySound(&s, std::vector<int>{4, 5}, true);
  ASSERT_EQ(s.started.size(), 1u);
  EXPECT_TRUE(s.started[0] == 4 || s.started[0] == 5);
}

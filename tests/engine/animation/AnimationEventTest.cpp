/*
 * Checks that clips deliver their events to methods registered by name, and that clips can drive
 * registered properties. Most tests build a one-state controller from JSON, place it with a
 * recording component on one object, step the world and compare the recorded calls. The later
 * tests do the same for the legacy Animation component and for a property family added by the
 * test. The receiver's methods must be registered before events can find them, which the shared
 * setup does.
 */
#include <gtest/gtest.h>

#include "engine/animation/AnimatedProperties.h"
#include "engine/animation/Animation.h"
#include "engine/animation/AnimationClip.h"
#include "engine/animation/Animator.h"
#include "engine/animation/AnimatorController.h"
#include "engine/assets/Json.h"
#include "engine/assets/TypeRegistry.h"
#include "engine/core/Time.h"
#include "engine/testing/World.h"

using engine::Animation;
using engine::AnimationClip;
using engine::Animator;
using engine::AnimatorController;
using engine::GameObject;
using engine::Json;
using engine::testing::World;

namespace {

// Records each call as text in order, so a test can check the count, the arguments and the
// sequence. It also offers a method that throws and one that can destroy its own object.
class Receiver : public engine::Behaviour {
 public:
  std::vector<std::string> calls;
  // When set, Boom destroys the object while the animator is still delivering events.
  bool destroySelf = false;
  void Boom() {
    calls.push_back("Boom@" + std::to_string(engine::Time::frameCount()));
    // Immediate destruction is the hard case, as the object is gone before the call returns;
    // nothing may touch a member after this line.
    if (destroySelf) engine::DestroyImmediate(gameObject());
  }
  void Count(int n) { calls.push_back("Count " + std::to_string(n)); }
  void Say(const std::string& s) { calls.push_back("Say " + s); }
  void Fail() { throw std::runtime_error("bad step"); }
};

// The names given here are the ones the clips use in their function entries.
void RegisterReceiver() {
  engine::TypeRegistry::Instance()
      .Component<Receiver>("Test.AnimationReceiver")
      .Method("Boom", &Receiver::Boom)
      .Method("Count", &Receiver::Count)
      .Method("Say", &Receiver::Say)
      .Method("Fail", &Receiver::Fail);
}

// Wraps clip JSON in a controller with a single state S. The clip is put inline where a content
// path could stand, and loop is set on the state, not in the clip.
std::shared_ptr<AnimatorController> OneState(const std::string& clipJson, bool loop) {
  Json j = Json::parse(R"({"layers": [{"states": [{"name": "S"}]}]})");
  j["layers"][0]["states"][0]["clip"] = Json::parse(clipJson);
  j["layers"][0]["states"][0]["loop"] = loop;
  return AnimatorController::FromJson(j, "events");
}

// Plain pointers into the scene; they dangle once the object is destroyed.
struct Rig {
  GameObject* go = nullptr;
  Receiver* receiver = nullptr;
  Animator* animator = nullptr;
};

// Puts the receiver and the animator on the same object, which is where the events look for their
// method.
Rig MakeRig(World& world, std::shared_ptr<AnimatorController> c) {
  RegisterReceiver();
  Rig r;
  world.LoadScene("Events", [&](engine::Scene&) {
    r.go = GameObject::New("Firework");
    r.receiver = r.go->AddComponent<Receiver>();
    r.animator = r.go->AddComponent<Animator>();
    r.animator->runtimeAnimatorController(c);
  });
  return r;
}

}  // namespace

TEST(AnimationEvent, CallsTheRegisteredMethodOnceWhenItsTimeComes) {
  World world;
  Rig r = MakeRig(world, OneState(R"({"length": 1, "events": [
      {"time": 0.5, "function": "Boom"}, {"time": 0.75, "function": "Count", "int": 3},
      {"time": 0.8, "function": "Say", "string": "hi"}]})",
                                  false));
  // Stops short of the first event at 0.5 s; the next 0.1 s reaches about 0.55 s and passes it,
  // but not the one at 0.75 s.
  world.StepSeconds(0.45f);
  EXPECT_TRUE(r.receiver->calls.empty());
  world.StepSeconds(0.1f);
  ASSERT_EQ(r.receiver->calls.size(), 1u);
  // Only the start is compared, since the frame number after it depends on the step size.
  EXPECT_EQ(r.receiver->calls[0].rfind("Boom@", 0), 0u);
  // Goes beyond the clip's end at 1 s, so the two remaining events must arrive in time order with
  // their int and string arguments.
  world.StepSeconds(1.0f);
  EXPECT_EQ(r.receiver->calls.size(), 3u);
  EXPECT_EQ(r.receiver->calls[1], "Count 3");
  EXPECT_EQ(r.receiver->calls[2], "Say hi");
  world.StepSeconds(1.0f);  // a clip that does not loop fires its events once
  EXPECT_EQ(r.receiver->calls.size(), 3u);
  EXPECT_TRUE(world.Errors().empty());
}

// An event at time 0 counts on the first start as well as on each wrap.
TEST(AnimationEvent, LoopingClipFiresEachLoopIncludingTheStart) {
  World world;
  Rig r = MakeRig(
      world, OneState(R"({"length": 0.5, "events": [{"time": 0, "function": "Boom"}]})", true));
  world.StepSeconds(1.2f);  // starts at 0, 0.5 and 1.0
  EXPECT_EQ(r.receiver->calls.size(), 3u);
}

TEST(AnimationEvent, WithoutReceiverLogsOneErrorPerObjectAndName) {
  World world;
  MakeRig(world,
          OneState(R"({"length": 0.1, "events": [{"time": 0.05, "function": "Nobody"}]})", true));
  // A 0.1 s loop passes the event about five times in 0.5 s, yet the message must be logged once.
  world.StepSeconds(0.5f);
  EXPECT_EQ(world.LogCount("AnimationEvent 'Nobody' on 'Firework' has no receiver"), 1);
}

// Both events share the same time, so the second can only run if the exception from the first is
// caught per event.
TEST(AnimationEvent, AMethodThatThrowsIsLoggedAndTheNextEventStillRuns) {
  World world;
  Rig r = MakeRig(world, OneState(R"({"length": 1, "events": [
      {"time": 0.1, "function": "Fail"}, {"time": 0.1, "function": "Boom"}]})",
                                  false));
  world.StepSeconds(0.2f);
  EXPECT_EQ(r.receiver->calls.size(), 1u);
  ASSERT_EQ(world.Errors().size(), 1u);
  EXPECT_NE(world.Errors()[0].find("bad step"), std::string::npos);
}

// The first Boom destroys the object, so the second event of the same step has nothing left to
// call.
TEST(AnimationEvent, AMethodThatDestroysTheAnimatorEndsItsStepSafely) {
  World world;
  Rig r = MakeRig(world, OneState(R"({"length": 1, "events": [
      {"time": 0.1, "function": "Boom"}, {"time": 0.1, "function": "Boom"}]})",
                                  false));
  r.receiver->destroySelf = true;
  // The Ref turns false when the object is destroyed, whereas r.go would still hold the old
  // address.
  engine::Ref<GameObject> go(r.go);
  world.StepSeconds(0.2f);
  EXPECT_FALSE(go);
  // Further steps show that the world no longer updates the destroyed animator.
  world.Step(3);
  EXPECT_TRUE(world.Errors().empty());
}

// The clip gives no length, so its last key at 0.5 s sets it.
TEST(LegacyAnimation, PlaysItsDefaultClipOnceAndDeliversEvents) {
  RegisterReceiver();
  World world;
  auto clip = AnimationClip::FromJson(Json::parse(R"({"name": "Spin", "events":
      [{"time": 0.25, "function": "Boom"}], "curves": [{"property": "localEulerAngles.y",
      "keys": [{"time": 0, "value": 0}, {"time": 0.5, "value": 90}]}]})"),
                                      "spin");
  Animation* anim = nullptr;
  Receiver* rec = nullptr;
  GameObject* go = nullptr;
  world.LoadScene("Legacy", [&](engine::Scene&) {
    go = GameObject::New("Top");
    rec = go->AddComponent<Receiver>();
    anim = go->AddComponent<Animation>();
    anim->clip(clip);
  });
  EXPECT_TRUE(anim->isPlaying());  // playAutomatically, when the scene awakens
  // Play on a clip that is already running still reports success.
  EXPECT_TRUE(anim->Play());
  EXPECT_TRUE(anim->IsPlaying("Spin"));
  EXPECT_FLOAT_EQ((*anim)["Spin"]->length(), 0.5f);
  // Reaches 0.3 s, past the event at 0.25 s; the second step reaches 0.6 s, past the end.
  world.StepSeconds(0.3f);
  EXPECT_EQ(rec->calls.size(), 1u);
  world.StepSeconds(0.3f);
  EXPECT_FALSE(anim->isPlaying());
  EXPECT_NEAR(go->transform()->localEulerAngles().y, 90.f, 0.01f);  // stops on its last pose
  // An unknown clip name gives false or null, not an exception or a new state.
  EXPECT_FALSE(anim->Play("Missing"));
  EXPECT_EQ((*anim)["Missing"], nullptr);

  // Setting a state's time jumps the clip, as a random start does.
  anim->Play();
  (*anim)["Spin"]->time = 0.25f;
  // From 0.25 s of 0.5 s the angle is 45 degrees, and the step moves it a little further; 44
  // leaves a margin.
  world.Step();
  EXPECT_GT(go->transform()->localEulerAngles().y, 44.f);
}

TEST(AnimatedProperties, ARegisteredPropertyIsKeyedByClips) {
  // A prefix family, as a renderer registers material properties.
  class Tint : public engine::Behaviour {
   public:
    float amount = 0;
  };
  // The callback gets the part of the name after the prefix, so material._Amount arrives as
  // _Amount.
  engine::AnimatedProperties::RegisterPrefix("Test.Tint", "material.", [](std::string_view rest) {
    engine::AnimatedProperty p;
    if (rest != "_Amount") {
      // Zero channels tells the registry that the family has no such property, which is why Find
      // returns null for material._Other below.
      p.channels = 0;
      return p;
    }
    // Resolve finds the component on the animated object; get and set then cast to Tint without a
    // check, so resolve must return nothing else.
    p.resolve = [](GameObject& go) -> engine::Object* { return go.GetComponent<Tint>(); };
    p.get = [](engine::Object& o, float* v) { v[0] = static_cast<Tint&>(o).amount; };
    p.set = [](engine::Object& o, const float* v) { static_cast<Tint&>(o).amount = v[0]; };
    return p;
  });
  World world;
  auto c = OneState(R"({"curves": [{"type": "Test.Tint", "property": "material._Amount",
      "keys": [{"time": 0, "value": 0}, {"time": 1, "value": 1}]}]})",
                    false);
  Tint* tint = nullptr;
  world.LoadScene("Tint", [&](engine::Scene&) {
    auto* go = GameObject::New("Tinted");
    tint = go->AddComponent<Tint>();
    go->AddComponent<Animator>()->runtimeAnimatorController(c);
  });
  world.StepSeconds(0.5f);
  // The value runs from 0 to 1 in one second, so half a second gives about 0.5.
  EXPECT_NEAR(tint->amount, 0.5f, 0.05f);
  EXPECT_EQ(engine::AnimatedProperties::Find("Test.Tint", "material._Other"), nullptr);
}

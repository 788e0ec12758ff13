/*
 * Drives Animator and AnimatorController through a simulated World: controllers are parsed from
 * JSON text, put on a GameObject while a scene loads, and moved on by stepping the world. Time
 * passes only in Step and StepSeconds, so a test sets parameters or calls Play, steps, and then
 * reads state infos, transforms or the captured log. Many tests share the door controller below
 * and the rig helper; those that need special curves, layers or broken input carry their own JSON.
 * State lengths and fade times are chosen so that the expected poses can be worked out by hand.
 */
#include <gtest/gtest.h>

#include "engine/animation/AnimationClip.h"
#include "engine/animation/Animator.h"
#include "engine/animation/AnimatorController.h"
#include "engine/assets/Json.h"
#include "engine/testing/World.h"

using engine::Animator;
using engine::AnimatorController;
using engine::GameObject;
using engine::Json;
using engine::testing::World;

namespace {

// Idle (1 s, looping) -> Open on the trigger "Open", 0.25 s fade; Open (2 s)
// -> Idle at its end; any state -> Hit on "Hit".
const char* kDoor = R"({
  "parameters": [{"name": "Open", "type": "Trigger"}, {"name": "Hit", "type": "Trigger"},
                 {"name": "Speed", "type": "Float", "default": 1.5},
                 {"name": "Count", "type": "Int"}, {"name": "Ready", "type": "Bool"}],
  "clips": {
    "idle": {"loop": true, "length": 1,
             "curves": [{"property": "localPosition", "keys": [{"time": 0, "value": [0, 0, 0]},
                                                            {"time": 1, "value": [0, 0, 0]}]}]},
    "open": {"curves": [{"property": "localPosition.x",
                         "keys": [{"time": 0, "value": 0}, {"time": 2, "value": 4}]}]}
  },
  "layers": [{"name": "Base Layer", "defaultState": "Idle",
    "states": [
      {"name": "Idle", "clip": "idle",
       "transitions": [{"to": "Open", "duration": 0.25,
                        "conditions": [{"parameter": "Open", "mode": "If"}]}]},
      {"name": "Open", "clip": "open", "tag": "moving",
       "transitions": [{"to": "Idle", "exitTime": 1.0}]},
      {"name": "Hit", "length": 0.5}
    ],
    "anyState": [{"to": "Hit", "canTransitionToSelf": false,
                  "conditions": [{"parameter": "Hit"}]}]}]
})";

// The second argument names the source of the JSON. The error cases further down show that this
// name turns up in the error line.
std::shared_ptr<AnimatorController> Controller(const char* text) {
  return AnimatorController::FromJson(Json::parse(text), "test");
}

// Plain pointers to objects that live in the test's World; the rig does not own them, so the World
// has to be declared first and outlive every use.
struct Rig {
  GameObject* go = nullptr;
  Animator* animator = nullptr;
};

// The callback fills the local rig by reference, so it has to run before LoadScene returns.
// Setting the controller inside it means the animator has its states before the first step. A null
// controller is allowed, and one test below depends on that.
Rig MakeRig(World& world, std::shared_ptr<AnimatorController> c) {
  Rig rig;
  world.LoadScene("Anim", [&](engine::Scene&) {
    rig.go = GameObject::New("Door");
    rig.animator = rig.go->AddComponent<Animator>();
    rig.animator->runtimeAnimatorController(c);
  });
  return rig;
}

}  // namespace

// Follows one trigger through its whole life: set, used by the transition, faded into Open, and
// back to Idle by exit time. The times add up across the steps, so changing one StepSeconds call
// shifts each check after it.
TEST(Animator, TriggerTransitionReportsNewStateHashAndLength) {
  World world;
  Rig rig = MakeRig(world, Controller(kDoor));
  Animator& a = *rig.animator;
  world.Step(3);
  EXPECT_TRUE(a.GetCurrentAnimatorStateInfo(0).IsName("Idle"));
  EXPECT_FALSE(a.IsInTransition(0));

  a.SetTrigger("Open");
  EXPECT_TRUE(a.GetBool("Open"));  // set, not used yet
  world.Step();
  EXPECT_FALSE(a.GetBool("Open"));  // the transition used it
  // The checks that follow read the next state and the transition info, which only mean something
  // during a fade, so the test stops here if none has begun.
  ASSERT_TRUE(a.IsInTransition(0));
  EXPECT_EQ(a.GetNextAnimatorStateInfo(0).shortNameHash, Animator::StringToHash("Open"));
  EXPECT_FLOAT_EQ(a.GetAnimatorTransitionInfo(0).duration, 0.25f);
  // During the fade the state being left is still the current one, and Open is only the next.
  // IsName takes the name with its layer in front as well as the bare name used above.
  EXPECT_TRUE(a.GetCurrentAnimatorStateInfo(0).IsName("Base Layer.Idle"));

  // 0.3 s is longer than the 0.25 s fade, so Open must have become the current state by now.
  world.StepSeconds(0.3f);
  EXPECT_FALSE(a.IsInTransition(0));
  auto info = a.GetCurrentAnimatorStateInfo(0);
  EXPECT_EQ(info.shortNameHash, Animator::StringToHash("Open"));
  // The open clip states no length, so it comes from its last key, at 2 s.
  EXPECT_FLOAT_EQ(info.length, 2.f);
  EXPECT_TRUE(info.IsTag("moving"));
  // Open's clock runs from the start of the fade, not its end: about 0.3 s of 2 s is 0.15. Counted
  // from the end of the fade it would be near 0.025 and fail here.
  EXPECT_GT(info.normalizedTime, 0.1f);
  // The curve moved the object along x as the clip played.
  EXPECT_NEAR(rig.go->transform()->localPosition().x, info.normalizedTime * 4, 0.1f);
  // A hash of 0 stands for no state, here because no fade is running.
  EXPECT_EQ(a.GetNextAnimatorStateInfo(0).shortNameHash, 0);

  // The trigger was used up: after the exit-time return to Idle, it stays there.
  world.StepSeconds(2.0f);
  // About 2.3 s have passed since Open began, which is beyond its exit time of 1.0, or 2 s. That
  // transition has no duration, so Idle is current without a fade.
  EXPECT_TRUE(a.GetCurrentAnimatorStateInfo(0).IsName("Idle"));
  // Half a second more gives a trigger that was still set the time to open the door again.
  world.StepSeconds(0.5f);
  EXPECT_TRUE(a.GetCurrentAnimatorStateInfo(0).IsName("Idle"));
  EXPECT_FALSE(a.IsInTransition(0));
}

// Transitions are decided in a step, not in SetTrigger, so a trigger set and reset between two
// steps never reaches one. The five steps leave room for a late reaction to show.
TEST(Animator, ResetTriggerCancelsAPendingTrigger) {
  World world;
  Rig rig = MakeRig(world, Controller(kDoor));
  world.Step();
  rig.animator->SetTrigger("Open");
  rig.animator->ResetTrigger("Open");
  world.Step(5);
  EXPECT_TRUE(rig.animator->GetCurrentAnimatorStateInfo(0).IsName("Idle"));
  EXPECT_FALSE(rig.animator->IsInTransition(0));
}

// Hit can be entered from any state, including Hit itself, so without canTransitionToSelf set to
// false a second trigger would start it again from zero.
TEST(Animator, AnyStateTransitionDoesNotRestartItsOwnTarget) {
  World world;
  Rig rig = MakeRig(world, Controller(kDoor));
  world.Step();
  rig.animator->SetTrigger("Hit");
  world.Step();
  ASSERT_TRUE(rig.animator->GetCurrentAnimatorStateInfo(0).IsName("Hit"));  // no fade: at once
  // These steps carry Hit well past its start, so that a restart would show as a drop below t.
  world.Step(6);
  float t = rig.animator->GetCurrentAnimatorStateInfo(0).normalizedTime;
  rig.animator->SetTrigger("Hit");  // canTransitionToSelf is false
  world.Step();
  // Hit has no way out and keeps its own clock, so the time must have grown. After a restart it
  // would be back near 0.
  EXPECT_GT(rig.animator->GetCurrentAnimatorStateInfo(0).normalizedTime, t);
}

TEST(Animator, PlaySwitchesAtOnceAndUnknownStatesWarn) {
  World world;
  Rig rig = MakeRig(world, Controller(kDoor));
  Animator& a = *rig.animator;
  world.Step();
  // The third argument is the start as a fraction of the state's length: 0.5 of 2 s is 1 s. The
  // new state can be read at once, before any step.
  a.Play("Open", 0, 0.5f);
  auto info = a.GetCurrentAnimatorStateInfo(0);
  EXPECT_EQ(info.shortNameHash, Animator::StringToHash("Open"));
  EXPECT_FLOAT_EQ(info.normalizedTime, 0.5f);
  // The pose is read only after a step. At 1 s the curve from 0 to 4 over 2 s gives x = 2, and the
  // tolerance covers the time that this one step adds.
  world.Step();
  EXPECT_NEAR(rig.go->transform()->localPosition().x, 2.f, 0.1f);

  // An unknown name is logged and leaves the playing state alone, which the next two checks
  // confirm.
  a.Play("Nowhere");
  EXPECT_TRUE(world.LogContains("no state"));
  EXPECT_TRUE(a.GetCurrentAnimatorStateInfo(0).IsName("Open"));
  // Layers that do not exist give empty answers.
  EXPECT_EQ(a.GetCurrentAnimatorStateInfo(3).shortNameHash, 0);
  // Indexes outside the range on either side are answered rather than treated as errors: 3 is past
  // the only layer, -1 is before it.
  EXPECT_FALSE(a.IsInTransition(-1));
}

// Setters check both the name and the declared type. A mismatch leaves the stored value as it was,
// so a misspelt parameter shows up only in the log.
TEST(Animator, ParametersOfUnknownNameOrOtherTypeWarnOnceAndChangeNothing) {
  World world;
  Rig rig = MakeRig(world, Controller(kDoor));
  Animator& a = *rig.animator;
  EXPECT_FLOAT_EQ(a.GetFloat("Speed"), 1.5f);  // the authored default
  a.SetInteger("Count", 4);
  a.SetBool("Ready", true);
  EXPECT_EQ(a.GetInteger("Count"), 4);
  EXPECT_TRUE(a.GetBool("Ready"));
  a.SetFloat("Missing", 2);
  // The second call with the same missing name must add no line, so that code which sets a
  // parameter each frame does not flood the log.
  a.SetFloat("Missing", 3);
  a.SetBool("Count", true);
  EXPECT_EQ(world.LogCount("parameter 'Missing' does not exist"), 1);
  EXPECT_TRUE(world.LogContains("parameter 'Count' is a Int, not a Bool"));
  EXPECT_EQ(a.GetInteger("Count"), 4);
  // The messages above are warnings and do not count as errors.
  EXPECT_TRUE(world.Errors().empty());
}

// One row of the condition table. The value is a float for all types: it is cast for an Int and
// compared with zero for a Bool, whose modes have no use for the threshold. The last field says
// whether state B must be reached.
struct ConditionCase {
  const char* name;
  const char* type;
  const char* mode;
  float threshold;
  float value;
  bool transitions;
};

// GoogleTest finds this overload through the argument's namespace and prints the row's name in
// place of its raw bytes.
void PrintTo(const ConditionCase& c, std::ostream* os) {
  *os << c.name;
}

class AnimatorConditions : public ::testing::TestWithParam<ConditionCase> {};

TEST_P(AnimatorConditions, DecideTheTransition) {
  const ConditionCase& c = GetParam();
  // Two states, A and B, with one transition between them. No default state is named, so the layer
  // starts in the first one, A. The transition has no exit time and no duration, so its condition
  // alone decides and the switch needs no fade.
  Json j = {{"parameters", {{{"name", "P"}, {"type", c.type}}}},
            {"layers",
             {{{"states",
                {{{"name", "A"},
                  {"transitions",
                   {{{"to", "B"},
                     {"conditions",
                      {{{"parameter", "P"}, {"mode", c.mode}, {"threshold", c.threshold}}}}}}}},
                 {{"name", "B"}}}}}}}};
  World world;
  Rig rig = MakeRig(world, AnimatorController::FromJson(j, c.name));
  Animator& a = *rig.animator;
  // Only the setter that matches the declared type may run, because a setter of another type would
  // warn and change nothing.
  if (std::string(c.type) == "Int") a.SetInteger("P", static_cast<int>(c.value));
  if (std::string(c.type) == "Float") a.SetFloat("P", c.value);
  if (std::string(c.type) == "Bool") a.SetBool("P", c.value != 0);
  world.Step(2);
  EXPECT_EQ(a.GetCurrentAnimatorStateInfo(0).IsName("B"), c.transitions) << c.name;
  EXPECT_TRUE(world.Errors().empty());
}

// Each row gives the threshold first and then the value. In the first row 3 > 2 holds and B is
// reached; in the second 2 > 2 does not, so A stays. The row names become part of the test names,
// so they must be unique and use only letters, digits and underscores.
INSTANTIATE_TEST_SUITE_P(
    Modes, AnimatorConditions,
    ::testing::Values(ConditionCase{"IntGreaterAbove", "Int", "Greater", 2, 3, true},
                      ConditionCase{"IntGreaterEqualIsNotGreater", "Int", "Greater", 2, 2, false},
                      ConditionCase{"FloatLessBelow", "Float", "Less", 0.5f, 0.25f, true},
                      ConditionCase{"FloatLessAbove", "Float", "Less", 0.5f, 0.75f, false},
                      ConditionCase{"IntEquals", "Int", "Equals", 3, 3, true},
                      ConditionCase{"IntNotEqualSame", "Int", "NotEqual", 3, 3, false},
                      ConditionCase{"BoolIfTrue", "Bool", "If", 0, 1, true},
                      ConditionCase{"BoolIfNotTrue", "Bool", "IfNot", 0, 1, false},
                      ConditionCase{"BoolIfNotFalse", "Bool", "IfNot", 0, 0, true}),
    [](const auto& info) { return std::string(info.param.name); });

// With a loop of 1 s the exit points lie at 0.5 s, 1.5 s and so on. The condition is looked at
// only when a step crosses one of them. If it were enough to be past 0.5, setting Ready at 0.7 s
// would leave the loop at once.
TEST(Animator, LoopingExitTimeFiresOncePerLoopCrossing) {
  // A looping state leaves at 0.5 of a loop only once Ready is set.
  const char* text = R"({
    "parameters": [{"name": "Ready", "type": "Bool"}],
    "layers": [{"states": [
      {"name": "Loop", "loop": true, "length": 1,
       "transitions": [{"to": "Done", "exitTime": 0.5,
                        "conditions": [{"parameter": "Ready"}]}]},
      {"name": "Done"}]}]})";
  World world;
  Rig rig = MakeRig(world, Controller(text));
  Animator& a = *rig.animator;
  world.StepSeconds(0.7f);  // past the first exit point without Ready
  a.SetBool("Ready", true);
  world.StepSeconds(0.5f);  // 1.2 s: no exit point crossed since
  EXPECT_TRUE(a.GetCurrentAnimatorStateInfo(0).IsName("Loop"));
  world.StepSeconds(0.4f);  // 1.6 s: crossed 1.5
  EXPECT_TRUE(a.GetCurrentAnimatorStateInfo(0).IsName("Done"));
}

// By default, disabling drops both the playing state and the parameter values; with
// keepAnimatorStateOnDisable they stay. The first half switches the whole object off, the second
// only the component.
TEST(Animator, ReenablingRestartsFromTheDefaultState) {
  World world;
  Rig rig = MakeRig(world, Controller(kDoor));
  world.Step();
  rig.animator->Play("Open");
  rig.animator->SetInteger("Count", 7);
  rig.go->SetActive(false);
  rig.go->SetActive(true);
  EXPECT_TRUE(rig.animator->GetCurrentAnimatorStateInfo(0).IsName("Idle"));
  // Count has no default in the JSON, so it goes back from 7 to 0.
  EXPECT_EQ(rig.animator->GetInteger("Count"), 0);

  // Has to be set before the animator is disabled, since it decides what disabling throws away.
  rig.animator->keepAnimatorStateOnDisable = true;
  rig.animator->Play("Open");
  rig.animator->enabled(false);
  rig.animator->enabled(true);
  EXPECT_TRUE(rig.animator->GetCurrentAnimatorStateInfo(0).IsName("Open"));
}

TEST(Animator, DisabledAnimatorDoesNotAdvance) {
  World world;
  Rig rig = MakeRig(world, Controller(kDoor));
  rig.animator->Play("Open", 0, 0);
  // Keeps Open at time 0 through the disable, so that the state info still has something to report
  // afterwards.
  rig.animator->keepAnimatorStateOnDisable = true;
  rig.animator->enabled(false);
  world.Step(10);
  // Exactly 0 after ten steps means that neither the clock nor the curve on x has moved.
  EXPECT_FLOAT_EQ(rig.animator->GetCurrentAnimatorStateInfo(0).normalizedTime, 0.f);
  EXPECT_FLOAT_EQ(rig.go->transform()->localPosition().x, 0.f);
}

TEST(Animator, ClipKeysActiveStateAsStepsOnAChild) {
  // The clip is written inside the state instead of being named from a clips table. One curve
  // reaches a child by its path, the other points at a child that does not exist.
  const char* text = R"({
    "layers": [{"states": [{"name": "Blink", "clip": {"length": 1, "curves": [
      {"path": "Light", "type": "GameObject", "property": "active",
       "keys": [{"time": 0, "value": 1}, {"time": 0.5, "value": 0}]},
      {"path": "Missing/Child", "property": "localScale",
       "keys": [{"time": 0, "value": [2, 2, 2]}]}]}}]}]})";
  World world;
  GameObject* light = nullptr;
  Rig rig;
  // Built by hand because the curve needs a child called Light in place when the animator binds
  // its paths.
  world.LoadScene("Anim", [&](engine::Scene&) {
    rig.go = GameObject::New("Lamp");
    light = GameObject::New("Light");
    light->transform()->SetParent(rig.go->transform());
    rig.animator = rig.go->AddComponent<Animator>();
    rig.animator->runtimeAnimatorController(Controller(text));
  });
  // At 0.45 s the key at 0.5 s has not been reached, so the value is still 1. Blending between the
  // keys would already have brought it down to 0.1.
  world.StepSeconds(0.45f);
  EXPECT_TRUE(light->activeSelf());  // steps, not a fade through 0.5
  world.StepSeconds(0.1f);
  EXPECT_FALSE(light->activeSelf());
  EXPECT_TRUE(world.Errors().empty());  // a path that is not there is skipped quietly
}

TEST(Animator, SecondLayerBlendsOverTheFirstByItsWeight) {
  const char* text = R"({
    "layers": [
      {"name": "Base", "states": [{"name": "A", "clip": {"curves": [
        {"property": "localPosition.y", "keys": [{"time": 0, "value": 0}, {"time": 1, "value": 0}]}]}}]},
      {"name": "Over", "weight": 0.5, "states": [{"name": "B", "clip": {"curves": [
        {"property": "localPosition.y", "keys": [{"time": 0, "value": 4}, {"time": 1, "value": 4}]}]}}]}]})";
  World world;
  Rig rig = MakeRig(world, Controller(text));
  world.Step(2);
  EXPECT_NEAR(rig.go->transform()->localPosition().y, 2.f, 1e-4f);
  rig.animator->SetLayerWeight(1, 1.f);
  world.Step();
  EXPECT_NEAR(rig.go->transform()->localPosition().y, 4.f, 1e-4f);
}

// One broken controller. usable says whether a controller still comes back, and error is a piece
// of text that the single error line must contain.
struct BadControllerCase {
  const char* name;
  const char* json;
  bool usable;
  const char* error;
};

void PrintTo(const BadControllerCase& c, std::ostream* os) {
  *os << c.name;
}

class AnimatorControllerErrors : public ::testing::TestWithParam<BadControllerCase> {};

// The World comes first so that it captures what FromJson logs. The size is asserted, not just
// expected, because the checks after it read the first entry.
TEST_P(AnimatorControllerErrors, GiveOneLineAndKeepTheRest) {
  const auto& c = GetParam();
  World world;
  auto controller = AnimatorController::FromJson(Json::parse(c.json), "bad.controller.json");
  EXPECT_EQ(controller != nullptr, c.usable);
  ASSERT_EQ(world.Errors().size(), 1u) << c.name;
  EXPECT_NE(world.Errors()[0].find(c.error), std::string::npos) << world.Errors()[0];
  EXPECT_NE(world.Errors()[0].find("bad.controller.json"), std::string::npos);
}

// The first two rows have nothing to build on and give no controller; in the others only the
// faulty piece is dropped. Expected paths count from zero, and some are only the tail of the full
// path, as the check looks for a substring. The last row's 1e300 is a valid double but far above
// the largest float, about 3.4e38, so it gets through the JSON parser and must be caught when the
// key is read.
INSTANTIATE_TEST_SUITE_P(
    Cases, AnimatorControllerErrors,
    ::testing::Values(BadControllerCase{"NotAnObject", "[1, 2]", false, "expected an object"},
                      BadControllerCase{"NoLayers", R"({"parameters": []})", false, "/layers"},
                      BadControllerCase{"TransitionToNowhere",
                                        R"({"layers": [{"states": [{"name": "A", "transitions":
                              [{"to": "B", "exitTime": 1}]}]}]})",
                                        true, "no state named 'B'"},
                      BadControllerCase{"ConditionOnUnknownParameter",
                                        R"({"layers": [{"states": [{"name": "A", "transitions":
                              [{"to": "A", "conditions": [{"parameter": "Go"}]}]}]}]})",
                                        true, "no parameter named 'Go'"},
                      BadControllerCase{"TransitionThatCouldNeverEnd",
                                        R"({"layers": [{"states": [{"name": "A", "transitions":
                              [{"to": "A"}]}]}]})",
                                        true, "needs an exit time or a condition"},
                      BadControllerCase{"UnknownCurveProperty",
                                        R"({"layers": [{"states": [{"name": "A", "clip": {"curves":
                              [{"type": "Transform", "property": "wobble", "keys":
                              [{"time": 0, "value": 1}]}]}}]}]})",
                                        true, "unknown property Transform.wobble"},
                      BadControllerCase{"KeyWithTooFewValues",
                                        R"({"layers": [{"states": [{"name": "A", "clip": {"curves":
                              [{"property": "localScale", "keys":
                              [{"time": 0, "value": [1, 2]}]}]}}]}]})",
                                        true, "/curves/0/keys/0"},
                      BadControllerCase{"ClipOutsideTheContentFolder",
                                        R"({"layers": [{"states": [{"name": "A",
                              "clip": "../../etc/passwd"}]}]})",
                                        true, "unsafe content path"},
                      BadControllerCase{"ParameterOfUnknownType",
                                        R"({"parameters": [{"name": "X", "type": "Colour"}],
                              "layers": [{"states": [{"name": "A"}]}]})",
                                        true, "/parameters/0"},
                      // Wrongly typed optional fields: that piece goes, the rest stands.
                      BadControllerCase{"CurvePathAsAList",
                                        R"({"layers": [{"states": [{"name": "A", "clip": {"curves":
                              [{"path": ["x"], "property": "localScale", "keys":
                              [{"time": 0, "value": [1, 1, 1]}]}]}}]}]})",
                                        true, "/layers/0/states/0/clip/curves/0/path"},
                      BadControllerCase{"CurveTypeAsANumber",
                                        R"({"clips": {"c": {"curves": [{"type": 3,
                              "property": "localScale", "keys": [{"time": 0, "value": 1}]}]}},
                              "layers": [{"states": [{"name": "A", "clip": "c"}]}]})",
                                        true, "/clips/c/curves/0/type"},
                      BadControllerCase{"ClipNameAsAnObject",
                                        R"({"layers": [{"states": [{"name": "A",
                              "clip": {"name": {}}}]}]})",
                                        true, "/layers/0/states/0/clip/name"},
                      BadControllerCase{"StateTagAsAList",
                                        R"({"layers": [{"states": [{"name": "A", "tag": []}]}]})",
                                        true, "/layers/0/states/0/tag"},
                      BadControllerCase{"LayerNameAsANumber",
                                        R"({"layers": [{"name": 1, "states": [{"name": "A"}]}]})",
                                        true, "/layers/0/name"},
                      BadControllerCase{
                          "ControllerNameAsTrue",
                          R"({"name": true, "layers": [{"states": [{"name": "A"}]}]})", true,
                          "/name"},
                      BadControllerCase{"ConditionModeAsAList",
                                        R"({"parameters": [{"name": "G", "type": "Bool"}],
                              "layers": [{"states": [{"name": "A", "transitions": [{"to": "A",
                              "exitTime": 1, "conditions": [{"parameter": "G", "mode": []}]}]}]}]})",
                                        true, "/conditions/0/mode"},
                      BadControllerCase{"EventStringAsANumber",
                                        R"({"layers": [{"states": [{"name": "A", "clip": {"events":
                              [{"time": 0, "function": "F", "string": 5}]}}]}]})",
                                        true, "/clip/events/0/string"},
                      BadControllerCase{"KeyTimeTooLargeForAFloat",
                                        R"({"layers": [{"states": [{"name": "A", "clip": {"curves":
                              [{"property": "localScale", "keys":
                              [{"time": 1e300, "value": [1, 1, 1]}]}]}}]}]})",
                                        true, "/curves/0/keys/0"}),
    [](const auto& info) { return std::string(info.param.name); });

// A file that cannot be read is reported once and gives a null pointer, which callers have to
// expect.
TEST(Animator, ControllerFileThatIsMissingGivesOneErrorAndNoController) {
  World world;
  EXPECT_EQ(AnimatorController::Load("/nonexistent/door.controller.json"), nullptr);
  EXPECT_EQ(world.Errors().size(), 1u);
}

// An animator with a null controller has no layers, so Play has nothing to switch to and state
// queries answer with hash 0, as they do for a layer that does not exist.
TEST(Animator, WithoutAControllerEverythingIsEmptyAndQuiet) {
  World world;
  Rig rig = MakeRig(world, nullptr);
  rig.animator->Play("Idle");
  world.Step(2);
  EXPECT_EQ(rig.animator->GetCurrentAnimatorStateInfo(0).shortNameHash, 0);
  EXPECT_EQ(rig.animator->layerCount(), 0);
}

TEST(Animator, StringToHashIsCrc32) {
  // This is the standard CRC-32 check value for these nine digits. Its top bit is set and the hash
  // is a signed int, so the cast is needed to compare it with the unsigned constant.
  EXPECT_EQ(static_cast<unsigned>(Animator::StringToHash("123456789")), 0xCBF43926u);
  EXPECT_EQ(Animator::StringToHash(""), 0);
}

// Instantiate takes over the controller but not the playing state: the original is in Open while
// the copy begins in Idle.
TEST(Animator, ACopyStartsFromTheDefaultsAndAnimatesItsOwnTree) {
  World world;
  Rig rig = MakeRig(world, Controller(kDoor));
  rig.animator->Play("Open", 0, 0);
  world.Step(2);
  auto* copy = engine::Instantiate(rig.go);
  ASSERT_NE(copy, nullptr);
  auto* copied = copy->GetComponent<Animator>();
  EXPECT_TRUE(copied->GetCurrentAnimatorStateInfo(0).IsName("Idle"));
  // Idle keys the whole localPosition with zeros, so this y of 5 must be overwritten once the
  // copy's own animator runs.
  copy->transform()->localPosition({0, 5, 0});
  // Freezes the original where it is, so any later change of its x could only come from the copy's
  // animator writing to the wrong tree.
  rig.animator->keepAnimatorStateOnDisable = true;
  rig.animator->enabled(false);
  const float before = rig.go->transform()->localPosition().x;
  copied->SetTrigger("Open");
  world.StepSeconds(0.5f);
  EXPECT_FLOAT_EQ(rig.go->transform()->localPosition().x, before);  // the original is left alone
  // About 0.5 s into Open the curve gives x near 1, so 0.3 leaves room for the fade and for step
  // rounding.
  EXPECT_GT(copy->transform()->localPosition().x, 0.3f);
  EXPECT_FLOAT_EQ(copy->transform()->localPosition().y, 0.f);  // keyed by the copy's clips
}

// The animator must cope with a bound child that goes away while the clip keeps looping, and does
// not look for a new one until it binds again.
TEST(Animator, AnAnimatedChildThatIsDestroyedIsSkippedFromThenOn) {
  const char* text = R"({"layers": [{"states": [{"name": "Wave", "clip": {"loop": true, "curves": [
      {"path": "Arm", "property": "localEulerAngles.z",
       "keys": [{"time": 0, "value": 0}, {"time": 1, "value": 90}]}]}}]}]})";
  World world;
  GameObject* arm = nullptr;
  Rig rig;
  world.LoadScene("Anim", [&](engine::Scene&) {
    rig.go = GameObject::New("Body");
    arm = GameObject::New("Arm");
    arm->transform()->SetParent(rig.go->transform());
    rig.animator = rig.go->AddComponent<Animator>();
    rig.animator->runtimeAnimatorController(Controller(text));
  });
  world.StepSeconds(0.25f);
  // A quarter of the way from 0 to 90 degrees is about 22.5, comfortably above 10.
  EXPECT_GT(arm->transform()->localEulerAngles().z, 10.f);
  // The arm pointer must not be used from here on.
  engine::Destroy(arm);
  world.StepSeconds(0.5f);
  EXPECT_TRUE(world.Errors().empty());
  // A new child of that name is found when the animator binds again (on enable).
  auto* again = GameObject::New("Arm");
  again->transform()->SetParent(rig.go->transform());
  // Enabling again also restarts the clip, since the state is not kept by default. A quarter
  // second later the new arm is therefore near 22.5 degrees as well.
  rig.animator->enabled(false);
  rig.animator->enabled(true);
  world.StepSeconds(0.25f);
  EXPECT_GT(again->transform()->localEulerAngles().z, 10.f);
}

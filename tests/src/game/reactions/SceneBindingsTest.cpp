// The bound operations of the small scene behaviours, called the way scenes
// call them: from a clip's animation events and from a button's UI event.
#include <gtest/gtest.h>

#include "engine/animation/Animator.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/Transform.h"
#include "engine/ui/Button.h"
#include "src/game/reactions/ParticleInstantiate.h"
#include "tests/src/game/reactions/SceneBehaviourFixture.h"

using namespace scenetest;
using Corvale::Fablewick::ParticleInstantiate;

namespace {

// Load wraps this list in a scene. The button targets the Reef object by its id, and each method
// name then has to reach one of the different components on it. Lamp and School start inactive and
// Sleeper's Animator starts disabled, so finding them switched on proves that a call ran. Reef
// stands at x = 2 rather than at the origin, so an effect or sound placed without regard to its
// parent would show up in the position checks.
const char* kReef = R"(
  {"name": "Lamp", "id": "lamp", "active": false},
  {"name": "School", "id": "school", "active": false},
  {"name": "Fish", "id": "fish", "components": [
      {"type": "Animator", "id": "fishAnim",
       "fields": {"runtimeAnimatorController": "scenes/tests/Swim.controller.json"}}]},
  {"name": "Sleeper", "components": [
      {"type": "Animator", "id": "sleepy", "enabled": false,
       "fields": {"runtimeAnimatorController": "scenes/tests/Swim.controller.json"}}]},
  {"name": "Reef", "id": "reef", "transform": {"position": [2, 0, 0]}, "components": [
      {"type": "Animation", "fields": {"clip": "scenes/tests/ReefEvents.anim.json"}},
      {"type": "Corvale.Fablewick.AnimationLauncher",
       "fields": {"toTrigger": {"item": {"ref": "lamp"}, "trigger": "Enable"}}},
      {"type": "Corvale.Fablewick.AudioLauncher", "fields": {
          "onBuild": {"play": {"item": "audio/Feedback.json", "trigger": "chime", "index": 4},
                      "attachToObject": true},
          "onFinish": {"play": {"item": "audio/Feedback.json", "trigger": "chime", "index": 4},
                       "attachToObject": true}}},
      {"type": "Corvale.Fablewick.ParticleInstantiate",
       "fields": {"finishPrefab": "templates/particles/Sparkle.template.json", "Yoffset": 1}},
      {"type": "animChildLancher", "fields": {"anim": {"ref": "fishAnim"}, "trigger": "Wiggle"}},
      {"type": "enableAnimator", "fields": {"anim": {"ref": "sleepy"}}},
      {"type": "ParticleActivate", "fields": {"fishPrefab": {"ref": "school"}}}]},
  {"name": "Button", "components": [{"type": "Button", "fields": {"onClick": [
      {"target": {"ref": "reef"}, "method": "StartAnimation"},
      {"target": {"ref": "reef"}, "method": "enableAnim"},
      {"target": {"ref": "reef"}, "method": "LaunchParticle",
       "argument": "templates/particles/Sparkle.template.json"},
      {"target": {"ref": "reef"}, "method": "FinishSound"}]}}]})";

// Looks at direct children only and matches part of the name, so a copy whose name carries extra
// text still counts. A child already marked for destruction is left out even while it is still in
// the list.
int Count(GameObject* parent, const std::string& name) {
  int n = 0;
  for (engine::Transform* c : parent->transform()->children())
    if (c->gameObject()->name().find(name) != std::string::npos &&
        !c->gameObject()->destroyRequested())
      ++n;
  return n;
}

// Playing sources attached to parent; each must sit at the parent's own position.
int Sources(GameObject* parent) {
  int n = 0;
  // Each direct child adds at most one, because GetComponentInChildren yields a single source: a
  // child holding two playing sources would still count as one.
  for (engine::Transform* c : parent->transform()->children())
    if (auto* s = c->gameObject()->GetComponentInChildren<engine::AudioSource>();
        s && s->isPlaying()) {
      // A source left at the world origin would be 2 units away from the reef and be reported
      // here, while the count goes on.
      EXPECT_NEAR(glm::distance(s->transform()->position(), parent->transform()->position()), 0,
                  1e-4f);
      ++n;
    }
  return n;
}

}  // namespace

// No operation is called directly: Reef's Animation plays its clip, and stepping the world fires
// the events. The checks follow the clip's time, so the step lengths here and the event times in
// the clip have to change together.
TEST(SceneBindings, AnimationEventsCallTheBoundOperations) {
  World world;
  Load(world, kReef);
  GameObject* reef = world.Find("Reef");
  world.StepSeconds(0.15f);
  // Boom: the finish effect, above the reef, unrotated, as its child.
  ASSERT_EQ(Count(reef, "Sparkle"), 1);
  // The assertion above has established exactly one match, so the loop sets this pointer before it
  // is read.
  engine::Transform* spark = nullptr;
  for (engine::Transform* c : reef->transform()->children())
    if (c->gameObject()->name().find("Sparkle") != std::string::npos) spark = c;
  // Reef's (2, 0, 0) plus the Yoffset of 1 gives (2, 1, 0).
  EXPECT_EQ(spark->position(), Vector3(2, 1, 0));
  EXPECT_TRUE(world.Find("School")->activeSelf());  // FishActivate
  EXPECT_EQ(Sources(reef), 1);                      // BuildSound, attached to the reef
  // Brings the stepped time to about 0.25 s; the single step after it leaves the animator one more
  // frame to enter the state.
  world.StepSeconds(0.1f);
  world.Step();
  // StartChildAnimation fired the fish's trigger.
  EXPECT_TRUE(
      Get<engine::Animator>(world, "Fish")->GetCurrentAnimatorStateInfo(0).IsName("Wiggle"));
  // The effect copy lives four seconds.
  world.StepSeconds(ParticleInstantiate::kBoomSeconds);
  // The copy already existed before the 0.1 s wait above, so a further kBoomSeconds takes it past
  // the end of its life.
  EXPECT_EQ(Count(reef, "Sparkle"), 0);
  EXPECT_TRUE(world.Errors().empty()) << world.Errors().front();
}

TEST(SceneBindings, AButtonsUIEventCallsTheBoundOperations) {
  World world;
  Load(world, kReef);
  world.Step();
  GameObject* reef = world.Find("Reef");
  // The clip may have started a sound of its own in the first step, so the later check compares
  // with this number instead of a fixed count.
  const int sources = Sources(reef);
  Get<engine::Button>(world, "Button")->onClick.Invoke();
  EXPECT_TRUE(world.Find("Lamp")->activeSelf());                    // StartAnimation: "Enable"
  EXPECT_TRUE(Get<engine::Animator>(world, "Sleeper")->enabled());  // enableAnim
  // One also means that the clip's own Boom has not fired yet, as it would add a second Sparkle.
  // Stepping longer before the click could upset this count.
  EXPECT_EQ(Count(reef, "Sparkle"), 1);                             // LaunchParticle
  world.Step();
  EXPECT_EQ(Sources(reef), sources + 1);  // FinishSound
  EXPECT_TRUE(world.Errors().empty()) << world.Errors().front();
}

// The components have no fields, so each operation finds its reference unset and must return
// quietly: no child may appear, since Boom has no prefab to copy, and no error line may be logged.
TEST(SceneBindings, MissingReferencesAreSkipped) {
  World world;
  Load(world, R"({"name": "Empty", "id": "e", "components": [
      {"type": "Corvale.Fablewick.AnimationLauncher"},
      {"type": "Corvale.Fablewick.ParticleInstantiate"},
      {"type": "animChildLancher"}, {"type": "enableAnimator"}, {"type": "ParticleActivate"}]},
    {"name": "Button", "components": [{"type": "Button", "fields": {"onClick": [
      {"target": {"ref": "e"}, "method": "StartAnimation"},
      {"target": {"ref": "e"}, "method": "Boom"},
      {"target": {"ref": "e"}, "method": "StartChildAnimation"},
      {"target": {"ref": "e"}, "method": "enableAnim"},
      {"target": {"ref": "e"}, "method": "FishActivate"}]}}]})");
  Get<engine::Button>(world, "Button")->onClick.Invoke();
  world.Step();
  EXPECT_EQ(world.Find("Empty")->transform()->childCount(), 0);
  EXPECT_TRUE(world.Errors().empty()) << world.Errors().front();
}

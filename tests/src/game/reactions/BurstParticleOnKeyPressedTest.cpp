/*
 * Drives simulated key presses into a scene where one object holds a particle system and another
 * holds the BurstParticleOnKeyPressed that refers to it. Whether the system is playing after each
 * step shows which key events reached it.
 */
#include "src/game/reactions/BurstParticleOnKeyPressed.h"

#include "engine/core/Input.h"
#include "tests/src/game/reactions/SceneBehaviourFixture.h"

using namespace scenetest;

namespace {

// The system does not loop, emits for 0.1 s and its particles live 0.2 s, so one burst is over
// after about 0.3 s. That is well inside the 2 second waits below, and playing after such a wait
// means it was started again.
std::string Bubbles(bool still) {
  return std::string(R"({"name": "Bubbles", "id": "b", "components": [
      {"type": "ParticleSystem", "fields": {"main": {"playOnAwake": false, "loop": false, "duration": 0.1, "startLifetime": 0.2}}}]},
    {"name": "Key", "components": [{"type": "BurstParticleOnKeyPressed", "fields": {
      "particles": [{"ref": "b", "component": "ParticleSystem"}], "keyname": "space",
      "emitIfStillPressed": )") +
         (still ? "true" : "false") + "}}]}";
}

}  // namespace

TEST(BurstParticleOnKeyPressed, PlaysWhenTheNamedKeyGoesDownAndWhileHeldIfAsked) {
  for (bool still : {false, true}) {
    SCOPED_TRACE(still ? "emitIfStillPressed" : "on the press only");
    World world;
    Load(world, Bubbles(still));
    auto* ps = Get<engine::ParticleSystem>(world, "Bubbles");
    world.Step();
    EXPECT_FALSE(ps->isPlaying());
    world.KeyDown(engine::KeyCode::A);  // another key
    world.Step();
    EXPECT_FALSE(ps->isPlaying());
    world.KeyDown(engine::KeyCode::Space);
    world.Step();
    EXPECT_TRUE(ps->isPlaying());
    // Held past the system's end: only emitIfStillPressed plays it again.
    world.StepSeconds(2.0f);
    EXPECT_EQ(ps->isPlaying(), still);
    world.KeyUp(engine::KeyCode::Space);
    world.StepSeconds(2.0f);
    EXPECT_FALSE(ps->isPlaying());
    EXPECT_TRUE(world.Errors().empty());
  }
}

TEST(BurstParticleOnKeyPressed, AKeyNameThatIsNoKeyIsReportedOnceAndNeverFires) {
  World world;
  Load(world, R"({"name": "Key", "components": [{"type": "BurstParticleOnKeyPressed",
      "fields": {"keyname": "spacebar", "emitIfStillPressed": true}}]})");
  world.KeyDown(engine::KeyCode::Space);
  // The key stays down for five frames with emitIfStillPressed on, so a report made on each frame
  // would give five errors instead of one.
  world.Step(5);
  EXPECT_EQ(world.Errors().size(), 1u);
  EXPECT_EQ(world.LogCount("unknown key name \"spacebar\""), 1);
}

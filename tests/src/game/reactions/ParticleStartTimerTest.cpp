/*
 * Measures when ParticleStartTimer lets a particle system on the same object begin, for a fixed
 * delay and for a random one. Sparks builds the object and StartsAt steps the world until the
 * system plays, returning the game time, which the tests compare with the configured delay.
 * StartsAt has to be called before the start, since it reports the current time if the system is
 * already playing.
 */
#include "src/game/reactions/ParticleStartTimer.h"

#include "engine/core/Time.h"
#include "engine/particles/ParticleSystem.h"
#include "tests/src/game/reactions/SceneBehaviourFixture.h"

using namespace scenetest;
using Corvale::Fablewick::ParticleStartTimer;

namespace {

std::string Sparks(const std::string& fields) {
  return R"({"name": "Sparks", "components": [{"type": "ParticleSystem"},
      {"type": "Corvale.Fablewick.ParticleStartTimer", "fields": )" +
         fields + "}]}";
}

// Game time at which the system first plays, stepping frame by frame.
float StartsAt(World& world) {
  auto* ps = Get<engine::ParticleSystem>(world, "Sparks");
  // The 1500 frames are 25 seconds at 60 frames per second, beyond the 20 second upper limit of
  // startTime. A system that never plays gives -1, which fails the callers' lower bounds.
  for (int i = 0; i < 60 * 25; ++i) {
    if (ps->isPlaying()) return engine::Time::time();
    world.Step();
  }
  return -1;
}

}  // namespace

TEST(ParticleStartTimer, AFixedStartPlaysTwoSecondsAfterCreation) {
  World world;
  Load(world, Sparks("{}"));
  auto* ps = Get<engine::ParticleSystem>(world, "Sparks");
  EXPECT_FALSE(ps->isPlaying());  // held back although it plays on awake
  EXPECT_EQ(ps->particleCount(), 0);
  const float at = StartsAt(world);
  // The lower bound gives way only to float rounding, while the upper one allows two frames,
  // because a start is noticed only on a frame boundary.
  EXPECT_GE(at, 2.0f - 1e-4f);
  EXPECT_LE(at, 2.0f + 2 * world.deltaTime());
}

TEST(ParticleStartTimer, ARandomStartFallsInsideItsRange) {
  for (unsigned seed : {1u, 2u, 3u, 4u, 5u}) {
    World::Options o;
    o.seed = seed;
    World world(o);
    Load(world, Sparks(R"({"randomStart": true, "startTime": {"min": 0.5, "max": 1.0}})"));
    const float at = StartsAt(world);
    EXPECT_GE(at, 0.5f - 1e-4f) << seed;
    EXPECT_LE(at, 1.0f + 2 * world.deltaTime()) << seed;
  }
}

TEST(ParticleStartTimer, DefaultsAndNoParticleSystem) {
  ParticleStartTimer t;
  EXPECT_FALSE(t.randomStart);
  EXPECT_FLOAT_EQ(t.startTime.limitMin, 0);
  EXPECT_FLOAT_EQ(t.startTime.limitMax, 20);
  EXPECT_FLOAT_EQ(t.startTime.min, 0.5f);
  EXPECT_FLOAT_EQ(t.startTime.max, 2.0f);
  EXPECT_FLOAT_EQ(t.fixedTimeStart, 2.0f);
  World world;
  Load(world,
       R"({"name": "Lone", "components": [{"type": "Corvale.Fablewick.ParticleStartTimer"}]})");
  // Three seconds pass the default fixed delay of 2, so the timer comes due with no system to
  // play.
  world.StepSeconds(3.0f);
  EXPECT_TRUE(world.Errors().empty());
  // The system goes before its timer fires (the timer lives on the holder): nothing breaks.
  World gone;
  Load(gone, Sparks("{}"));
  gone.StepSeconds(1.0f);
  // Destroyed at 1 second, before the start due at 2; the next two seconds carry the world past
  // that moment.
  engine::Destroy(gone.Find("Sparks"));
  gone.StepSeconds(2.0f);
  EXPECT_TRUE(gone.Errors().empty());
}

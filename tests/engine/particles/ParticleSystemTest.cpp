/*
 * Checks how a particle system emits, ages, moves, stops and copies its particles, by stepping a
 * world and reading counts and particle state, with no renderer involved. Each test configures its
 * system inside the scene load, so the settings are in place before the first step. Most then
 * advance time by frames or seconds and compare the count with what rate, burst size and lifetime
 * predict.
 */
#include <gtest/gtest.h>

#include "engine/particles/ParticleSystem.h"
#include "engine/testing/World.h"

using engine::GameObject;
using engine::ParticleSystem;
using engine::testing::World;

namespace {

ParticleSystem* MakeSystem(World& world, const std::function<void(ParticleSystem&)>& setup) {
  ParticleSystem* ps = nullptr;
  // The callback fills ps, so LoadScene has to run it before it returns; the captures are
  // references to locals of this function.
  world.LoadScene("Particles", [&](engine::Scene&) {
    auto* go = GameObject::New("Sparks");
    ps = go->AddComponent<ParticleSystem>();
    setup(*ps);
  });
  return ps;
}

void Burst(ParticleSystem& ps, int count, float lifetime) {
  auto& main = ps.main();
  main.loop = false;
  main.duration = 1;
  main.startLifetime = lifetime;
  // With the rate at zero the burst at time 0 is the one source of particles, so tests can compare
  // counts exactly.
  ps.emission().rateOverTime = 0.f;
  ps.emission().SetBursts({ParticleSystem::Burst{0, static_cast<float>(count)}});
}

}  // namespace

TEST(ParticleSystem, BurstShowsItsParticlesUntilTheirLifetimeEnds) {
  World world;
  ParticleSystem* ps = MakeSystem(world, [](ParticleSystem& p) { Burst(p, 25, 0.5f); });
  world.Step();
  EXPECT_EQ(ps->particleCount(), 25);
  EXPECT_TRUE(ps->isPlaying());
  // About 0.4 s in, the particles are younger than their 0.5 s lifetime; the 0.2 s that follow
  // take them past it.
  world.StepSeconds(0.4f);
  EXPECT_EQ(ps->particleCount(), 25);
  world.StepSeconds(0.2f);
  EXPECT_EQ(ps->particleCount(), 0);
  world.StepSeconds(0.5f);  // the one-second cycle is over and nothing is left
  EXPECT_FALSE(ps->isPlaying());
  EXPECT_TRUE(ps->isStopped());
}

TEST(ParticleSystem, StartValuesAndGravityShapeTheParticles) {
  World world;
  ParticleSystem* ps = MakeSystem(world, [](ParticleSystem& p) {
    Burst(p, 10, 5.f);
    p.main().startColor = engine::Color(1, 0, 0, 1);
    p.main().startSize = 0.25f;
    p.main().startSpeed = 0.f;
    p.main().gravityModifier = 1.f;
    p.shape().enabled = false;
  });
  world.Step();
  world.StepSeconds(1.0f);
  ASSERT_EQ(ps->particleCount(), 10);
  // Without start speed or shape, gravity alone moves the particles, so all ten should agree.
  // After 1 s the speed is 9.81 and the fall 0.5 * 9.81 = 4.905; the tolerances leave room for
  // stepwise integration and the extra frame.
  for (auto& p : ps->particles()) {
    EXPECT_EQ(p.startColor, engine::Color(1, 0, 0, 1));
    EXPECT_FLOAT_EQ(p.startSize, 0.25f);
    // About half of g t^2 after a second of falling.
    EXPECT_NEAR(p.position.y, -4.9f, 0.25f);
    EXPECT_NEAR(p.velocity.y, -9.81f, 0.2f);
  }
}

TEST(ParticleSystem, RateOverTimeEmitsAboutRateTimesSeconds) {
  World world;
  ParticleSystem* ps = MakeSystem(world, [](ParticleSystem& p) {
    // A lifetime of 10 s outlasts the one second measured, so no particle dies and the count
    // equals the number emitted: 30 * 1, give or take one for frame rounding.
    p.main().startLifetime = 10.f;
    p.emission().rateOverTime = 30.f;
  });
  world.StepSeconds(1.0f);
  EXPECT_NEAR(ps->particleCount(), 30, 1);
}

TEST(ParticleSystem, StopLetsParticlesLiveClearRemovesThem) {
  World world;
  ParticleSystem* ps = MakeSystem(world, [](ParticleSystem& p) {
    p.main().startLifetime = 1.f;
    p.emission().rateOverTime = 60.f;
  });
  world.StepSeconds(0.5f);
  int n = ps->particleCount();
  // 60 per second for 0.5 s is about 30, and none has reached its lifetime of 1 s yet. The loose
  // bound only ensures that there is something to stop.
  ASSERT_GT(n, 20);
  ps->Stop();
  EXPECT_TRUE(ps->isPlaying());  // live particles keep it playing
  EXPECT_FALSE(ps->isEmitting());
  world.Step();
  // After Stop the count may fall as particles age, but it may not rise.
  EXPECT_LE(ps->particleCount(), n);
  ps->Clear();
  EXPECT_EQ(ps->particleCount(), 0);
  EXPECT_FALSE(ps->isPlaying());
  // Play must start emission again after Stop and Clear; 0.2 s at 60 per second gives about 12
  // particles.
  ps->Play();
  world.StepSeconds(0.2f);
  EXPECT_GT(ps->particleCount(), 0);
}

TEST(ParticleSystem, PlayOnAwakeOffWaitsForPlayAndEmitWorksWhenStopped) {
  World world;
  ParticleSystem* ps = MakeSystem(world, [](ParticleSystem& p) { p.main().playOnAwake = false; });
  world.Step(10);
  EXPECT_EQ(ps->particleCount(), 0);
  EXPECT_FALSE(ps->isPlaying());
  // Emit adds its particles at once, without a step, and does not turn the system into a playing
  // one.
  ps->Emit(7);
  EXPECT_EQ(ps->particleCount(), 7);
  EXPECT_FALSE(ps->isPlaying());
}

TEST(ParticleSystem, PauseFreezesDeactivationClearsAndPlayReachesChildren) {
  World world;
  ParticleSystem* child = nullptr;
  ParticleSystem* ps = MakeSystem(world, [&](ParticleSystem& p) {
    Burst(p, 5, 1.f);
    p.main().playOnAwake = false;
    auto* c = GameObject::New("Child");
    // Parenting the child under the first system is what lets Play reach it. Both have playOnAwake
    // off, so particles in either one must come from that call.
    c->transform()->SetParent(p.transform());
    child = c->AddComponent<ParticleSystem>();
    Burst(*child, 3, 1.f);
    child->main().playOnAwake = false;
  });
  ps->Play();  // with children
  world.Step();
  EXPECT_EQ(ps->particleCount(), 5);
  EXPECT_EQ(child->particleCount(), 3);
  ps->Pause();
  // Two seconds is twice the particles' lifetime, so a full count afterwards shows that ageing
  // stopped too, and not just emission.
  world.StepSeconds(2.f);
  EXPECT_EQ(ps->particleCount(), 5);
  EXPECT_TRUE(ps->isPaused());
  // Deactivating the parent also makes the child inactive in the hierarchy, so both must drop
  // their particles, even though the parent was paused.
  ps->gameObject()->SetActive(false);
  EXPECT_EQ(ps->particleCount(), 0);
  EXPECT_EQ(child->particleCount(), 0);
}

TEST(ParticleSystem, ACopyStartsEmptyAndPlaysOnItsOwn) {
  World world;
  ParticleSystem* ps = MakeSystem(world, [](ParticleSystem& p) { Burst(p, 4, 2.f); });
  world.Step();
  ASSERT_EQ(ps->particleCount(), 4);
  // The copy takes over the burst settings but not the four live particles. Its own burst then
  // fires on the next step, while the original stays at four.
  auto* copy = engine::Instantiate(ps);
  ASSERT_NE(copy, nullptr);
  EXPECT_EQ(copy->particleCount(), 0);
  world.Step();
  EXPECT_EQ(copy->particleCount(), 4);
  EXPECT_EQ(ps->particleCount(), 4);
}

TEST(ParticleSystem, WorldSpaceParticlesStayWhereTheyWereBorn) {
  World world;
  ParticleSystem* ps = MakeSystem(world, [](ParticleSystem& p) {
    Burst(p, 1, 5.f);
    p.main().startSpeed = 0.f;
    p.main().simulationSpace = ParticleSystem::SimulationSpace::World;
    p.shape().enabled = false;
    p.transform()->position(engine::Vector3(3, 0, 0));
  });
  world.Step();
  // The object moves to the other side after the particle was born at x = 3. With no speed and no
  // shape, a change in the particle's x could come only from following its object.
  ps->transform()->position(engine::Vector3(-3, 0, 0));
  world.Step(5);
  ASSERT_EQ(ps->particleCount(), 1);
  EXPECT_NEAR(ps->particles()[0].position.x, 3.f, 1e-4f);
}

TEST(ParticleSystem, MaxParticlesCapsRatesAndBursts) {
  World world;
  ParticleSystem* ps = MakeSystem(world, [](ParticleSystem& p) {
    p.main().maxParticles = 50;
    // Rate and burst each ask for vastly more than 50 particles. The cap has to limit the emission
    // itself, as creating a billion particles and trimming them afterwards would exhaust time and
    // memory.
    p.emission().rateOverTime = 1.0e9f;
    p.emission().SetBursts({ParticleSystem::Burst{0, 1.0e9f}});
  });
  world.Step(3);
  EXPECT_EQ(ps->particleCount(), 50);
}

// The animation step of a busy free-play scene: 100 animators (each posing
// its object and a child from looping clips and cross-fading between two
// states on a timer) and 2,000 live particles in 10 looping systems.
// Budget: under 0.5 ms per frame.
#include <benchmark/benchmark.h>

#include "engine/animation/AnimationModule.h"
#include "engine/animation/Animator.h"
#include "engine/animation/AnimatorController.h"
#include "engine/assets/Json.h"
#include "engine/particles/ParticleModule.h"
#include "engine/particles/ParticleSystem.h"
#include "engine/testing/World.h"

namespace {

// The two states lead to each other, so cross-fades keep recurring for as long as the benchmark
// runs. Curves without a path pose the animated object itself; the one with the path "Hat" poses
// its child of that name.
const char* kWobble = R"({
  "clips": {
    "bob": {"loop": true, "curves": [
      {"property": "localPosition", "interpolation": "smooth",
       "keys": [{"time": 0, "value": [0, 0, 0]}, {"time": 0.5, "value": [0, 0.2, 0]},
                {"time": 1, "value": [0, 0, 0]}]},
      {"path": "Hat", "property": "localEulerAngles",
       "keys": [{"time": 0, "value": [0, 0, 0]}, {"time": 1, "value": [0, 360, 0]}]}]},
    "squash": {"loop": true, "curves": [
      {"property": "localScale",
       "keys": [{"time": 0, "value": [1, 1, 1]}, {"time": 0.25, "value": [1.2, 0.8, 1.2]},
                {"time": 0.5, "value": [1, 1, 1]}]}]}},
  "layers": [{"states": [
    {"name": "Bob", "clip": "bob",
     "transitions": [{"to": "Squash", "exitTime": 0.9, "duration": 0.2}]},
    {"name": "Squash", "clip": "squash",
     "transitions": [{"to": "Bob", "exitTime": 0.95, "duration": 0.1}]}]}]
})";

// Builds the load once, lets it settle, then times only the two animation modules.
void BM_Animate100AnimatorsAnd2000Particles(benchmark::State& state) {
  engine::testing::World world;
  auto controller = engine::AnimatorController::FromJson(engine::Json::parse(kWobble), "bench");
  std::vector<engine::ParticleSystem*> systems;
  world.LoadScene("Bench", [&](engine::Scene&) {
    for (int i = 0; i < 100; ++i) {
      auto* go = engine::GameObject::New("critter");
      // The name has to match the path in the clip, or the rotation curve would have no object to
      // turn.
      auto* hat = engine::GameObject::New("Hat");
      hat->transform()->SetParent(go->transform());
      auto* a = go->AddComponent<engine::Animator>();
      a->runtimeAnimatorController(controller);
    }
    for (int i = 0; i < 10; ++i) {
      auto* go = engine::GameObject::New("sparks");
      auto* ps = go->AddComponent<engine::ParticleSystem>();
      ps->main().startLifetime = 1.f;
      ps->main().gravityModifier = 0.5f;
      // With a lifetime of 1 s, 200 particles a second keep about 200 alive in each system, 2,000
      // over the ten.
      ps->emission().rateOverTime = 200.f;
      ps->shape().shapeType = engine::ParticleSystem::ParticleSystemShapeType::Sphere;
      systems.push_back(ps);
    }
  });
  auto* animation = world.engine().GetModule<engine::AnimationModule>();
  auto* particles = world.engine().GetModule<engine::ParticleModule>();
  // Longer than one particle lifetime, so by now as many die as are born and the timed frames
  // carry an even load.
  world.StepSeconds(1.5f);  // particle counts reach their steady state
  const float dt = 1.f / 60.f;
  for (auto _ : state) {
    // The modules are called directly, not through a world step, so scripts, physics and rendering
    // stay out of the measured time.
    animation->Animate(dt);
    particles->Animate(dt);
  }
  // Counted after the timing to report the load that was really there; a total far from 2,000
  // would mean the time belongs to a different load.
  int live = 0;
  for (auto* ps : systems) live += ps->particleCount();
  state.counters["animators"] = static_cast<double>(animation->animatorCount());
  state.counters["particles"] = live;
}
BENCHMARK(BM_Animate100AnimatorsAnd2000Particles)->Unit(benchmark::kMicrosecond);

}  // namespace

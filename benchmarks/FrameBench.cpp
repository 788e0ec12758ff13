// One frame of a scene with 10,000 updating behaviours and 10,000 frame tasks
// waiting for a time far ahead.
#include <benchmark/benchmark.h>

#include "engine/core/Engine.h"
#include "engine/testing/World.h"

namespace {

class Spinner : public engine::Behaviour {
 public:
  void OnUpdate() override { angle += 0.5f; }
  float angle = 0;
};

class Sleeper : public engine::Behaviour {
 public:
  void OnStart() override { StartCoroutine(Sleep()); }
  engine::FrameTask Sleep() {
    for (;;) co_yield engine::WaitForSeconds{1.0e6f};
  }
};

void BM_FrameWithBehavioursAndTasks(benchmark::State& state) {
  engine::testing::World world;
  world.LoadScene("Bench", [](engine::Scene&) {
    for (int i = 0; i < 10000; ++i) {
      auto* go = engine::GameObject::New("spinner");
      go->AddComponent<Spinner>();
      go->AddComponent<Sleeper>();
    }
  });
  world.Step(2);
  for (auto _ : state) world.Step();
  state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_FrameWithBehavioursAndTasks)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();

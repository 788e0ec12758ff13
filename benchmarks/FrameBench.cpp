// One frame of a scene with 10,000 updating behaviours and 10,000 frame tasks
// waiting for a time far ahead, and each half alone.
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

template <bool spin, bool sleep>
void Frame(benchmark::State& state) {
  engine::testing::World world;
  world.LoadScene("Bench", [](engine::Scene&) {
    for (int i = 0; i < 10000; ++i) {
      auto* go = engine::GameObject::New("object");
      if (spin) go->AddComponent<Spinner>();
      if (sleep) go->AddComponent<Sleeper>();
    }
  });
  world.Step(2);
  for (auto _ : state) world.Step();
  state.SetItemsProcessed(state.iterations());
}

void BM_FrameWithBehavioursAndTasks(benchmark::State& state) {
  Frame<true, true>(state);
}
BENCHMARK(BM_FrameWithBehavioursAndTasks)->Unit(benchmark::kMicrosecond);

// 10,000 sleeping frame tasks (a wait far in the future), one frame.
// Peer engine: 54.8 us; before the task scheduler: 124 us; goal: <= 5 us.
void BM_FrameWithSleepingTasks(benchmark::State& state) {
  Frame<false, true>(state);
}
BENCHMARK(BM_FrameWithSleepingTasks)->Unit(benchmark::kMicrosecond);

// 10,000 updating behaviours, one frame.
// Peer engine: 844 us; before: 30.6 us; goal: stay <= 35 us.
void BM_FrameWithUpdatingBehaviours(benchmark::State& state) {
  Frame<true, false>(state);
}
BENCHMARK(BM_FrameWithUpdatingBehaviours)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();

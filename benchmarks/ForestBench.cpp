// The Forest level: loading it from its JSON to the end of its first frame
// (budget 150 ms), and one frame while a child paints (budget 0.5 ms of CPU;
// the null renderer leaves the drawing itself aside).
#include <benchmark/benchmark.h>

#include "engine/assets/SceneLoader.h"
#include "engine/testing/World.h"
#include "src/Registration.h"
#include "src/game/GameMode.h"

namespace {

using Corvale::Fablewick::GameMode;

void LoadForest(engine::testing::World& world) {
  engine::Scene& scene = world.LoadScene("Forest", nullptr);
  GameMode::Instance()->EventsTransition(nullptr, 1);
  engine::SceneLoader::LoadFile("scenes/Forest.scene.json", scene);
}

void BM_ForestLoadToFirstFrame(benchmark::State& state) {
  Corvale::RegisterAllTypes();
  engine::testing::World world;
  for (auto _ : state) {
    LoadForest(world);
    world.Step();
  }
}
BENCHMARK(BM_ForestLoadToFirstFrame)->Unit(benchmark::kMillisecond);

void BM_ForestPaintFrame(benchmark::State& state) {
  Corvale::RegisterAllTypes();
  engine::testing::World world;
  LoadForest(world);
  for (int i = 0; i < 60 * 20 && GameMode::Instance()->currentState() != GameMode::States::Paint;
       ++i)
    world.Step();
  if (GameMode::Instance()->currentState() != GameMode::States::Paint) {
    state.SkipWithError("the level never reached Paint");
    return;
  }
  for (auto _ : state) world.Step();
}
BENCHMARK(BM_ForestPaintFrame)->Unit(benchmark::kMicrosecond);

}  // namespace

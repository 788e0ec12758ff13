// The Farm level, on the Forest's budgets: loading it from its JSON to the end
// of its first frame (150 ms), and one frame while a child paints (0.5 ms of
// CPU; the null renderer leaves the drawing itself aside).
#include <benchmark/benchmark.h>

#include "engine/assets/SceneLoader.h"
#include "engine/testing/World.h"
#include "src/Registration.h"
#include "src/game/GameMode.h"

namespace {

using Corvale::Fablewick::GameMode;

void LoadFarm(engine::testing::World& world) {
  engine::Scene& scene = world.LoadScene("Farm", nullptr);
  GameMode::Instance()->EventsTransition(nullptr, 1);
  engine::SceneLoader::LoadFile("scenes/Farm.scene.json", scene);
}

void BM_FarmLoadToFirstFrame(benchmark::State& state) {
  Corvale::RegisterAllTypes();
  engine::testing::World world;
  for (auto _ : state) {
    LoadFarm(world);
    world.Step();
  }
}
BENCHMARK(BM_FarmLoadToFirstFrame)->Unit(benchmark::kMillisecond);

void BM_FarmPaintFrame(benchmark::State& state) {
  Corvale::RegisterAllTypes();
  engine::testing::World world;
  LoadFarm(world);
  for (int i = 0; i < 60 * 20 && GameMode::Instance()->currentState() != GameMode::States::Paint;
       ++i)
    world.Step();
  if (GameMode::Instance()->currentState() != GameMode::States::Paint) {
    state.SkipWithError("the level never reached Paint");
    return;
  }
  for (auto _ : state) world.Step();
}
BENCHMARK(BM_FarmPaintFrame)->Unit(benchmark::kMicrosecond);

}  // namespace

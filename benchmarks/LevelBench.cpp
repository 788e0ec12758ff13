// The colouring levels, each measured against the Forest's budgets: loading
// a level from its JSON to the end of its first frame (budget 150 ms), and one
// frame while a child paints (budget 0.5 ms of CPU; the null renderer leaves
// the drawing itself aside).
#include <benchmark/benchmark.h>

#include <string>

#include "engine/assets/SceneLoader.h"
#include "engine/testing/World.h"
#include "src/Registration.h"
#include "src/game/flow/GameMode.h"

namespace {

using Corvale::Fablewick::GameMode;

void LoadLevel(engine::testing::World& world, const std::string& name) {
  engine::Scene& scene = world.LoadScene(name, nullptr);
  GameMode::Instance()->EventsTransition(nullptr, 1);
  engine::SceneLoader::LoadFile("scenes/" + name + ".scene.json", scene);
}

void BM_LevelLoadToFirstFrame(benchmark::State& state, const char* level) {
  Corvale::RegisterAllTypes();
  engine::testing::World world;
  for (auto _ : state) {
    LoadLevel(world, level);
    world.Step();
  }
}
BENCHMARK_CAPTURE(BM_LevelLoadToFirstFrame, Forest, "Forest")->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_LevelLoadToFirstFrame, Underwater, "Underwater")
    ->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_LevelLoadToFirstFrame, Candy, "Candy")->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_LevelLoadToFirstFrame, Farm, "Farm")->Unit(benchmark::kMillisecond);

void BM_LevelPaintFrame(benchmark::State& state, const char* level) {
  Corvale::RegisterAllTypes();
  engine::testing::World world;
  LoadLevel(world, level);
  for (int i = 0; i < 60 * 20 && GameMode::Instance()->currentState() != GameMode::States::Paint;
       ++i)
    world.Step();
  if (GameMode::Instance()->currentState() != GameMode::States::Paint) {
    state.SkipWithError("the level never reached Paint");
    return;
  }
  for (auto _ : state) world.Step();
}
BENCHMARK_CAPTURE(BM_LevelPaintFrame, Forest, "Forest")->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(BM_LevelPaintFrame, Underwater, "Underwater")->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(BM_LevelPaintFrame, Candy, "Candy")->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(BM_LevelPaintFrame, Farm, "Farm")->Unit(benchmark::kMicrosecond);

}  // namespace

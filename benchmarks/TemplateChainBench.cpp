// Loading a scene holding one instance of a chain of 30 templates, each with
// 20 objects of its own and the next template as a child (600 objects in the
// scene). Every level used to copy the whole chain below it again: 9,300
// objects copied before this load reached the scene, 629 after
// (time on a loaded shared machine, medians of 3 runs: 3.00 ms
// before, 1.72 ms after).
// No peer figure; goal: copies grow with the chain's length, not its square.
#include <benchmark/benchmark.h>

#include <filesystem>
#include <fstream>
#include <random>
#include <string>

#include "engine/assets/AssetDatabase.h"
#include "engine/assets/Json.h"
#include "engine/services/Application.h"
#include "engine/testing/World.h"

namespace {

constexpr int kLength = 30;
constexpr int kOwn = 20;

std::string PathOf(int i) {
  return "templates/chain" + std::to_string(i) + ".template.json";
}

// Writes the chain into a fresh content folder and makes it the content path.
std::filesystem::path WriteChain() {
  std::random_device rd;
  auto dir =
      std::filesystem::temp_directory_path() / ("fablewick-chain-bench-" + std::to_string(rd()));
  std::filesystem::create_directories(dir / "templates");
  for (int i = 0; i < kLength; ++i) {
    engine::Json children = engine::Json::array();
    for (int k = 1; k < kOwn; ++k)
      children.push_back(
          {{"name", "Leaf" + std::to_string(k)}, {"transform", {{"position", {k, 0, 0}}}}});
    if (i + 1 < kLength) children.push_back({{"template", PathOf(i + 1)}});
    engine::Json node = {{"name", "Level" + std::to_string(i)}, {"children", children}};
    std::ofstream(dir / PathOf(i)) << node.dump();
  }
  engine::Application::contentPath(dir);
  return dir;
}

void BM_LoadTemplateChain(benchmark::State& state) {
  const auto previous = engine::Application::contentPath();
  const auto dir = WriteChain();
  const std::string scene = engine::Json{{"objects", {{{"template", PathOf(0)}}}}}.dump();
  engine::testing::World world;
  std::uint64_t copies = 0;
  for (auto _ : state) {
    state.PauseTiming();
    for (engine::Scene* s : world.engine().loadedScenes()) world.engine().UnloadScene(*s);
    engine::AssetDatabase::Current().Clear();
    const auto before = world.engine().copiedObjectCount();
    state.ResumeTiming();
    engine::Scene& s = world.LoadSceneJson("Bench", scene);
    benchmark::DoNotOptimize(s.objectCount());
    copies = world.engine().copiedObjectCount() - before;
  }
  if (!world.Errors().empty()) state.SkipWithError(world.Errors()[0].c_str());
  state.counters["copies"] = static_cast<double>(copies);
  engine::Application::contentPath(previous);
  std::error_code ec;
  std::filesystem::remove_all(dir, ec);
}
BENCHMARK(BM_LoadTemplateChain)->Unit(benchmark::kMillisecond);

}  // namespace

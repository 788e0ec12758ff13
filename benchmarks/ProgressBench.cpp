// Saving the Forest level's progress: what the frame that saves pays (making
// the text and handing it to the background writer; budget 1 ms), with every
// part coloured and the copies of finished objects in their variants. The
// disk write itself runs on the writer's thread and is timed apart.
#include <benchmark/benchmark.h>

#include "engine/assets/SceneLoader.h"
#include "engine/services/AtomicFile.h"
#include "engine/services/BackgroundWriter.h"
#include "engine/testing/World.h"
#include "src/Registration.h"
#include "src/game/colouring/ObjectColor.h"
#include "src/game/colouring/PartTouch.h"
#include "src/game/flow/GameMode.h"
#include "src/game/progress/LevelProgress.h"

namespace {

using Corvale::Fablewick::GameMode;
using Corvale::Fablewick::LevelProgress;
using Corvale::Fablewick::ObjectColor;

// The Forest with every part coloured; null (and the benchmark skipped) when
// the level has no LevelProgress.
LevelProgress* OpenColouredForest(engine::testing::World& world, benchmark::State& state) {
  engine::Scene& scene = world.LoadScene("Forest", nullptr);
  GameMode::Instance()->EventsTransition(nullptr, 1);
  engine::SceneLoader::LoadFile("scenes/Forest.scene.json", scene);
  world.Step();
  LevelProgress* progress = nullptr;
  const char* colours[] = {"red", "light blue", "yellow", "green", "purple"};
  int n = 0;
  world.engine().ForEachObject([&](engine::GameObject* go) {
    if (auto* p = go->GetComponent<LevelProgress>()) progress = p;
    if (auto* o = go->GetComponent<ObjectColor>())
      for (const auto& part : o->Touches()) part->SetColor(colours[n++ % 5]);
  });
  if (!progress) state.SkipWithError("the Forest level has no LevelProgress");
  return progress;
}

void BM_ProgressSaveOnTheFrame(benchmark::State& state) {
  Corvale::RegisterAllTypes();
  engine::testing::World world;
  LevelProgress* progress = OpenColouredForest(world, state);
  if (!progress) return;
  for (auto _ : state) {
    progress->Save();
    state.PauseTiming();
    engine::BackgroundWriter::Flush();  // each save a real hand-over, not a merge
    state.ResumeTiming();
  }
}
BENCHMARK(BM_ProgressSaveOnTheFrame)->Unit(benchmark::kMicrosecond);

// The writer thread's share: temporary file, flush to disk, rename.
void BM_ProgressWriteToDisk(benchmark::State& state) {
  Corvale::RegisterAllTypes();
  engine::testing::World world;
  LevelProgress* progress = OpenColouredForest(world, state);
  if (!progress) return;
  const std::string text = progress->State().dump();
  const std::string file = (world.dataPath() / "bench.json").string();
  for (auto _ : state) engine::AtomicFile::Write(file, text);
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * text.size()));
}
BENCHMARK(BM_ProgressWriteToDisk)->Unit(benchmark::kMicrosecond);

}  // namespace

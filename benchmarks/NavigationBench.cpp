// The way into a level: from the release of the menu's Forest play button to
// the Forest's first flight frame. Budget: the transition's delay, its
// closing and opening animations, plus 100 ms (2.75 s with the authored
// overlay). The world is paced on the wall clock, as the game's frame loop
// is, so the scene file's parse on the loader's worker counts in full.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <functional>
#include <thread>

#include "engine/assets/SceneLoader.h"
#include "engine/core/Scene.h"
#include "engine/core/Time.h"
#include "engine/testing/World.h"
#include "engine/ui/RectTransform.h"
#include "src/Registration.h"
#include "src/navigation/Transition.h"

namespace {

using Clock = std::chrono::steady_clock;
using Corvale::Tools::Transition;

constexpr float kDt = 1.0f / 60.0f;
// The authored overlay: delay, closing and opening animations, and the margin.
constexpr double kBudget = 1.5 + 0.55 + 0.6 + 0.1;

struct Paced {
  engine::testing::World& world;
  Clock::time_point start = Clock::now();
  double game = 0;

  // One frame, never ahead of the wall clock.
  void Step() {
    game += kDt;
    std::this_thread::sleep_until(
        start + std::chrono::duration_cast<Clock::duration>(std::chrono::duration<double>(game)));
    world.Step();
  }
  bool Until(const std::function<bool()>& done, double seconds) {
    for (int i = 0; i < static_cast<int>(seconds / kDt) && !done(); ++i) Step();
    return done();
  }
};

std::string Active(engine::testing::World& w) {
  return w.engine().activeScene() ? w.engine().activeScene()->name() : "";
}

void Tap(Paced& p, const char* name, bool release) {
  engine::GameObject* go = p.world.Find(name);
  if (!go) return;
  engine::Vector3 c[4];
  engine::RectTransform::Of(go)->GetWorldCorners(c);
  const engine::Vector2 at((c[0].x + c[2].x) / 2, (c[0].y + c[2].y) / 2);
  if (release) {
    p.world.TouchUp(0, at);
  } else {
    p.world.TouchDown(0, at);
  }
  p.Step();
}

void BM_PlayReleaseToFirstFlightFrame(benchmark::State& state) {
  Corvale::RegisterAllTypes();
  engine::testing::World::Options o;
  o.deltaTime = kDt;
  engine::testing::World world(o);
  engine::Scene& scene = world.LoadScene("Start", nullptr);
  engine::SceneLoader::LoadFile("scenes/Start.scene.json", scene);
  Paced p{world};
  if (!p.Until([&] { return Active(world) == "Menu" && !world.Find("Start Curtain"); }, 6))
    return state.SkipWithError("the menu never came");
  double worst = 0;
  for (auto _ : state) {
    p.Until([] { return false; }, 0.8);  // the play button pops up
    const int flights = world.LogCount("Start Camera movement");
    Tap(p, "Play Forest", false);
    const auto released = Clock::now();
    Tap(p, "Play Forest", true);
    if (!p.Until([&] { return world.LogCount("Start Camera movement") > flights; }, 10))
      return state.SkipWithError("the Forest's first flight never started");
    const double seconds = std::chrono::duration<double>(Clock::now() - released).count();
    state.SetIterationTime(seconds);
    worst = std::max(worst, seconds);
    // Home again for the next round.
    p.Until([] { return !Transition::Instance()->loading; }, 6);
    Tap(p, "Home", false);
    Tap(p, "Home", true);
    p.Until([&] { return Active(world) == "Menu" && !Transition::Instance()->loading; }, 10);
  }
  state.counters["worst_s"] = worst;
  state.counters["budget_s"] = kBudget;
  if (worst > kBudget) state.SkipWithError("over budget");
}
BENCHMARK(BM_PlayReleaseToFirstFlightFrame)
    ->UseManualTime()
    ->Iterations(3)
    ->Unit(benchmark::kMillisecond);

}  // namespace

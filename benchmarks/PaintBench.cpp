// The colouring phase's frame cost and touch latency, headless (rendering aside:
// the null renderer draws nothing).
//
//  - BM_PaintFrame: one frame of a level in Paint with 12 colourable objects of
//    6 parts each, the current object's six parts all filling. The budget is
//    0.3 ms of CPU. BM_PaintFrameBaseline is the same scene of renderers and
//    colliders without the colouring components, so the difference is ours.
//  - BM_ReleaseToFirstFillFrame: a tap on a part; the counter "frames" is how
//    many frames pass from the one in which the finger lifts to the first fill
//    frame. 1 means the fill starts in that same frame's end-of-frame dispatch.
#include <benchmark/benchmark.h>

#include "tests/src/game/colouring/ColouringFixture.h"

namespace {

using namespace colourtest;

constexpr int kObjects = 12;
constexpr int kParts = 6;

void BuildLevel(bool colouring) {
  MakeCamera();
  if (colouring) {
    MakeLevel();
  } else {
    MakeManager();
  }
  for (int o = 0; o < kObjects; ++o) {
    const Vector3 at(static_cast<float>(o % 4) * 30.0f - 45.0f,
                     static_cast<float>(o / 4) * 6.0f - 6.0f, 0);
    if (colouring) {
      MakeObject("object" + std::to_string(o), o, kParts, at);
      continue;
    }
    GameObject* go = GameObject::New("object" + std::to_string(o));
    go->transform()->position(at);
    for (int p = 0; p < kParts; ++p)
      MakeRenderer("part", Vector3(static_cast<float>(p) * 5.0f, 0, 0), go)
          ->gameObject()
          ->AddComponent<engine::BoxCollider>();
  }
}

void BM_PaintFrame(benchmark::State& state) {
  World world;
  world.LoadScene("Bench", [](engine::Scene&) { BuildLevel(true); });
  EnterPaint(world);
  Painter::Instance()->SelectColor("red");
  ObjectColor* current = ObjectColor::Current();
  engine::RaycastHit hit;
  hit.textureCoord = Vector2(0.5f, 0.5f);
  for (auto _ : state) {
    for (const auto& part : current->Touches())
      if (!part->Running()) part->LaunchFilling(hit);
    world.Step();
  }
  state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_PaintFrame)->Unit(benchmark::kMicrosecond);

void BM_PaintFrameBaseline(benchmark::State& state) {
  World world;
  world.LoadScene("Bench", [](engine::Scene&) { BuildLevel(false); });
  world.Step(3);
  for (auto _ : state) world.Step();
  state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_PaintFrameBaseline)->Unit(benchmark::kMicrosecond);

void BM_ReleaseToFirstFillFrame(benchmark::State& state) {
  World world;
  world.LoadScene("Bench", [](engine::Scene&) {
    MakeLevel();
    MakeObject("object", 0, 1);
  });
  EnterPaint(world);
  PartTouch* part = ObjectColor::Current()->Touches()[0].get();
  engine::Renderer* r = RendererOf(part);
  int frames = 0;
  for (auto _ : state) {
    world.TouchDown(0, kCentre);
    world.Step();
    world.TouchUp(0, kCentre);
    frames = 0;
    do {
      world.Step();
      ++frames;
    } while (!part->Running() && frames < 10);
    state.PauseTiming();
    while (part->Running()) world.Step();  // settle before the next tap
    (void)Block(r);
    state.ResumeTiming();
  }
  state.counters["frames"] = frames;
}
BENCHMARK(BM_ReleaseToFirstFillFrame)->Unit(benchmark::kMicrosecond)->Iterations(20);

}  // namespace

// The small scene behaviours of a busy underwater scene, one whole headless
// frame at a time: 200 sprite sheets (AnimateUV, looping at 10 cells a
// second), 200 fish (TestFishMovement) and 50 caustics animators
// (WaterEffect at 30 frames a second on their projectors). No camera, so the
// frame is the behaviours, their frame tasks and the engine's own steps.
// Budget: under 0.2 ms of CPU per frame. The empty-scene case is the floor.
#include <benchmark/benchmark.h>

#include "engine/core/GameObject.h"
#include "engine/render/Material.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/Projector.h"
#include "engine/render/Shader.h"
#include "engine/render/Texture2D.h"
#include "engine/testing/World.h"
#include "src/game/reactions/AnimateUV.h"
#include "src/game/reactions/TestFishMovement.h"
#include "src/game/reactions/WaterEffect.h"

namespace {

void Build(int sheets, int fish, int waters) {
  auto material = std::make_shared<engine::Material>(engine::Shader::Find("Unlit"));
  std::vector<std::shared_ptr<engine::Texture2D>> frames;
  for (int i = 0; i < 8; ++i) frames.push_back(std::make_shared<engine::Texture2D>(4, 4));
  for (int i = 0; i < sheets; ++i) {
    auto* go = engine::GameObject::New("sheet");
    go->AddComponent<engine::MeshRenderer>()->sharedMaterial(material);
    auto* uv = go->AddComponent<AnimateUV>();
    uv->RunOnce = false;
  }
  for (int i = 0; i < fish; ++i) engine::GameObject::New("fish")->AddComponent<TestFishMovement>();
  for (int i = 0; i < waters; ++i) {
    auto* go = engine::GameObject::New("water");
    go->AddComponent<engine::Projector>()->material =
        std::make_shared<engine::Material>(engine::Shader::Find("Projector"));
    go->AddComponent<WaterEffect>()->frames = frames;
  }
}

void BM_SceneBehavioursFrame(benchmark::State& state) {
  const int n = static_cast<int>(state.range(0));  // 1: the full set, 0: empty
  engine::testing::World world;
  world.LoadScene("Reef", [&](engine::Scene&) { Build(200 * n, 200 * n, 50 * n); });
  world.StepSeconds(1.0f);  // every task started, every sheet past its first cells
  for (auto _ : state) world.Step();
  state.counters["behaviours"] = 450 * n;
}
BENCHMARK(BM_SceneBehavioursFrame)->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond);

}  // namespace

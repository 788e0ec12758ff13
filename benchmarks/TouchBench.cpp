// One frame of the touch manager with 10 fingers over 500 touchable box
// colliders (two layers of 250, so every ray meets two): frames alternate
// between 10 presses (UI check, camera rays, 3D hit tests, subscriptions) and
// 10 releases (dispatch to the subscribed listeners, which unsubscribe).
// BM_TouchFrame is the whole engine frame; BM_TouchFrameNoManager is the same
// scene and input without the manager, so the difference is the manager's
// cost. Budget: under 0.2 ms for the manager's part.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdint>
#include <string>

#include "engine/physics/BoxCollider.h"
#include "engine/render/Camera.h"
#include "engine/testing/World.h"
#include "src/input/TouchEventManager.h"

namespace {

using Corvale::Tools::ITouchableAndRelease;
using Corvale::Tools::PointerData;
using Corvale::Tools::TouchEventManager;
using engine::GameObject;
using engine::Vector2;
using engine::Vector3;

class Tap : public engine::Behaviour, public ITouchableAndRelease {
 public:
  Tap() = default;
  Tap(const Tap&) = default;
  int presses = 0;
  int IdInterraction() const override { return -1; }
  bool Enabled() const override { return true; }
  void Enabled(bool) override {}
  void OnPress(PointerData::Ptr) override { ++presses; }
  void OnRelease(PointerData::Ptr) override {
    TouchEventManager::Instance()->OnRelease -= TouchEventManager::ReleaseListener(this);
  }
};

void BuildScene(bool withManager) {
  GameObject* cam = GameObject::New("Main Camera");
  cam->tag("MainCamera");
  cam->transform()->position(Vector3(0, 0, -40));
  cam->AddComponent<engine::Camera>();
  if (withManager)
    GameObject::New("Touch")->AddComponent<TouchEventManager>()->range =
        TouchEventManager::TouchRange::D3;
  for (int layer = 0; layer < 2; ++layer)
    for (int y = 0; y < 10; ++y)
      for (int x = 0; x < 25; ++x) {
        GameObject* go = GameObject::New("Box" + std::to_string(x) + "_" + std::to_string(y));
        go->transform()->position(Vector3((x - 12) * 1.2f, (y - 5) * 1.2f, layer * 3.0f));
        go->AddComponent<engine::BoxCollider>();
        go->AddComponent<Tap>();
      }
}

void RunFrames(benchmark::State& state, bool withManager) {
  engine::testing::World world;
  world.LoadScene("TouchBench", [withManager](engine::Scene&) { BuildScene(withManager); });
  world.Step(2);
  bool down = false;
  for (auto _ : state) {
    down = !down;
    for (int f = 0; f < 10; ++f) {
      const Vector2 p{425.0f + 47 * f, 330.0f + 6 * f};
      if (down)
        world.TouchDown(f, p);
      else
        world.TouchUp(f, p);
    }
    world.Step();
  }
  int presses = 0;
  for (Tap* t : engine::Object::FindObjectsOfType<Tap>()) presses += t->presses;
  state.counters["pressesPerFrame"] =
      static_cast<double>(presses) / static_cast<double>(std::max<int64_t>(1, state.iterations()));
}

void BM_TouchFrame(benchmark::State& state) {
  RunFrames(state, true);
}
void BM_TouchFrameNoManager(benchmark::State& state) {
  RunFrames(state, false);
}
BENCHMARK(BM_TouchFrame)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_TouchFrameNoManager)->Unit(benchmark::kMicrosecond);

}  // namespace

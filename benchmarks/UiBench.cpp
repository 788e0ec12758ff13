// One frame of a canvas with 200 widgets (100 buttons with images, 100 labels
// in Latin and Chinese) in vertical layouts: layout, a finger sliding over
// the buttons (ray casts, enter/exit), a pointer-over query and the draw
// lists. Budget: under 1 ms of CPU per frame.
#include <benchmark/benchmark.h>

#include <string>

#include "engine/testing/World.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasScaler.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "engine/ui/UIModule.h"
#include "engine/ui/VerticalLayoutGroup.h"

namespace {

using engine::GameObject;

// Makes a UI-layer object under parent with a fixed size in canvas units. Parenting comes before
// the RectTransform is added and sized, so parent must already exist.
GameObject* Element(const std::string& name, GameObject* parent, float w, float h) {
  GameObject* go = GameObject::New(name);
  go->layer(engine::kUILayer);
  go->transform()->SetParent(parent->transform(), false);
  go->AddComponent<engine::RectTransform>()->sizeDelta({w, h});
  return go;
}

void BuildCanvas() {
  GameObject::New("EventSystem")->AddComponent<engine::EventSystem>();
  GameObject* canvas = GameObject::New("Canvas");
  canvas->AddComponent<engine::Canvas>();
  auto* scaler = canvas->AddComponent<engine::CanvasScaler>();
  scaler->uiScaleMode = engine::CanvasScaler::ScaleMode::ScaleWithScreenSize;
  scaler->referenceResolution = {1280, 720};
  int clicks = 0;
  for (int column = 0; column < 10; ++column) {
    // Ten buttons of 60, nine gaps of 6 and padding of 8 come to 662, so a column fits the list's
    // height of 700.
    GameObject* list = Element("List", canvas, 120, 700);
    auto* rt = list->GetComponent<engine::RectTransform>();
    // Columns run from -580 to 572 in steps of 128, which leaves 8 units between lists that are
    // 120 wide.
    rt->anchoredPosition({-580.0f + column * 128, 0});
    auto* layout = list->AddComponent<engine::VerticalLayoutGroup>();
    layout->padding = {4, 4, 4, 4};
    layout->spacing = 6;
    for (int row = 0; row < 10; ++row) {
      GameObject* b = Element("Button", list, 110, 60);
      b->AddComponent<engine::Image>()->color({0.9f, 0.6f, 0.2f, 1});
      b->AddComponent<engine::Button>()->onClick.AddListener([&clicks] { ++clicks; });
      GameObject* label = Element("Label", b, 100, 50);
      auto* text = label->AddComponent<engine::Text>();
      text->fontSize(18);
      text->alignment(engine::TextAnchor::MiddleCenter);
      // Neighbouring labels alternate between the two scripts, and row * 10 + column gives each
      // label its own number from 0 to 99.
      text->text((row + column) % 2 ? "Colour " + std::to_string(row * 10 + column)
                                    : "颜色 " + std::to_string(row * 10 + column));
      // The label lies over its button, so it is kept out of the ray casts.
      text->raycastTarget(false);
    }
  }
}

void BM_UiFrame200Widgets(benchmark::State& state) {
  engine::testing::World world;
  world.LoadScene("UiBench", [](engine::Scene&) { BuildCanvas(); });
  // The finger goes down before the warm-up frames, so every timed frame moves a touch that is
  // already held.
  world.TouchDown(0, {70, 600});
  world.Step(3);  // glyphs rasterised, layouts cached
  auto* ui = world.engine().GetModule<engine::UIModule>();
  std::size_t vertices = 0;
  float x = 70;
  for (auto _ : state) {
    // The finger advances 9 pixels a frame and returns to 70 after reaching 1204, a cycle of 127
    // positions.
    x = x > 1200 ? 70 : x + 9;
    world.TouchMove(0, {x, 600});
    world.Step();
    benchmark::DoNotOptimize(engine::EventSystem::current()->IsPointerOverGameObject(0));
    // Reset each frame, so the counter reports the last frame and not a sum.
    vertices = 0;
    for (auto& l : ui->drawLists()) vertices += l.vertices.size();
  }
  state.counters["vertices"] = static_cast<double>(vertices);
}
BENCHMARK(BM_UiFrame200Widgets)->Unit(benchmark::kMicrosecond);

}  // namespace

// Loading a scene of 2,000 objects with 6,000 components from JSON text
// (parse, build, resolve references, awaken). Budget: under 50 ms.
// JSON to instantiated objects: peer engine 19.9 ms; goal <= 10 ms. 43 ms
// before simdjson; 156M instructions per load (callgrind) before content
// objects became sorted vectors, 127M after. Unloads used to leave the
// never-started behaviours' life tokens in the start queue (12.5 ms once that
// was fixed); read straight from simdjson's tape through JsonValue views,
// no tree built: about 6.6 ms, 70M instructions (first load).
#include <benchmark/benchmark.h>

#include <string>

#include "engine/assets/ContentFile.h"
#include "engine/assets/ContentReader.h"
#include "engine/assets/JsonValue.h"
#include "engine/assets/SceneLoader.h"
#include "engine/assets/TypeRegistry.h"
#include "engine/testing/World.h"

namespace {

class Mover : public engine::Behaviour {
 public:
  float speed = 0;
  engine::Vector3 axis{0};
  engine::Ref<engine::GameObject> target;
};

class Tint : public engine::Behaviour {
 public:
  engine::Color color;
  std::string colorName;
  std::vector<int> cases;
};

class Link : public engine::Behaviour {
 public:
  engine::Ref<Mover> mover;
  engine::Quaternion rotation{1, 0, 0, 0};
  bool flag = false;
};

void Register() {
  auto& reg = engine::TypeRegistry::Instance();
  reg.Component<Mover>("Bench.Mover")
      .Field("speed", &Mover::speed)
      .Field("axis", &Mover::axis)
      .Field("target", &Mover::target);
  reg.Component<Tint>("Bench.Tint")
      .Field("color", &Tint::color)
      .Field("colorName", &Tint::colorName)
      .Field("cases", &Tint::cases);
  reg.Component<Link>("Bench.Link")
      .Field("mover", &Link::mover)
      .Field("rotation", &Link::rotation)
      .Field("flag", &Link::flag);
}

// 100 roots with 19 children each: 2,000 objects, 3 components per object.
std::string MakeScene() {
  engine::Json objects = engine::Json::array();
  int n = 0;
  auto node = [&n](int i) {
    std::string id = "o" + std::to_string(i);
    std::string next = "o" + std::to_string((i + 7) % 2000);
    engine::Json o = {
        {"name", "Object" + std::to_string(i)},
        {"id", id},
        {"transform", {{"position", {i * 0.1, 1, 2}}, {"rotation", {0, i % 360, 0}}}}};
    o["components"] = engine::Json::array(
        {{{"type", "Bench.Mover"},
          {"fields", {{"speed", i * 0.5}, {"axis", {0, 1, 0}}, {"target", {{"ref", next}}}}}},
         {{"type", "Bench.Tint"},
          {"fields", {{"color", "#FF8800"}, {"colorName", "orange"}, {"cases", {1, 2, 3}}}}},
         {{"type", "Bench.Link"},
          {"fields",
           {{"mover", {{"ref", next}, {"component", "Bench.Mover"}}},
            {"rotation", {0, 0, 0, 1}},
            {"flag", true}}}}});
    ++n;
    return o;
  };
  for (int r = 0; r < 100; ++r) {
    engine::Json root = node(r * 20);
    root["children"] = engine::Json::array();
    for (int c = 1; c < 20; ++c) root["children"].push_back(node(r * 20 + c));
    objects.push_back(std::move(root));
  }
  return engine::Json{{"objects", objects}}.dump();
}

void BM_LoadSceneFromJson(benchmark::State& state) {
  Register();
  const std::string text = MakeScene();
  engine::testing::World world;
  for (auto _ : state) {
    state.PauseTiming();
    for (engine::Scene* s : world.engine().loadedScenes()) world.engine().UnloadScene(*s);
    state.ResumeTiming();
    engine::Scene& scene = world.LoadSceneJson("Bench", text);
    benchmark::DoNotOptimize(scene.objectCount());
  }
  if (!world.Errors().empty()) state.SkipWithError(world.Errors()[0].c_str());
  state.counters["objects"] = 2000;
  state.counters["components"] = 6000;
}
BENCHMARK(BM_LoadSceneFromJson)->Unit(benchmark::kMillisecond);

// The parse alone onto simdjson's tape, as the loader reads it.
void BM_ParseSceneToTape(benchmark::State& state) {
  const std::string text = MakeScene();
  engine::JsonDocument doc;
  for (auto _ : state) {
    std::string error;
    benchmark::DoNotOptimize(doc.Parse(text, error));
  }
}
BENCHMARK(BM_ParseSceneToTape)->Unit(benchmark::kMillisecond);

// The parse into an engine::Json tree (what the loader did before views, and
// what readers of other content files still get), for comparison.
void BM_ParseSceneJson(benchmark::State& state) {
  const std::string text = MakeScene();
  for (auto _ : state) {
    std::string error;
    auto doc = engine::ContentFile::Parse(text, error);
    benchmark::DoNotOptimize(doc);
  }
}
BENCHMARK(BM_ParseSceneJson)->Unit(benchmark::kMillisecond);

}  // namespace

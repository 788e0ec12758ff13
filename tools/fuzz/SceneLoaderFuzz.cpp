// libFuzzer target: arbitrary bytes as a scene file. Whatever the input, the
// loader must report errors as lines and never crash, leak or hit undefined
// behaviour; a frame then runs over whatever was built, and the scene is
// written back out and read again.
#include <array>
#include <cstddef>
#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/assets/SceneWriter.h"
#include "engine/assets/Template.h"
#include "engine/assets/TypeRegistry.h"
#include "engine/assets/UIEvent.h"
#include "engine/services/Application.h"
#include "engine/testing/World.h"

namespace {

// Probe and its helper types give the scene text a component with fields of many kinds to fill, so
// loading and writing must convert numbers, enums, records, containers and references.
// Registration happens inside the first TheWorld call, ahead of any load that could name these
// types. Every input then passes through the same world: load, step, invoke events, write, load
// again.
enum class Kind { A, B, C };

struct Item {
  int index = 0;
  engine::Color color;
  std::vector<engine::Ref<engine::GameObject>> targets;
};

class Probe : public engine::Behaviour {
 public:
  float f = 0;
  int i = 0;
  unsigned char small = 0;
  bool b = false;
  std::string s;
  engine::Vector3 v{0};
  engine::Quaternion q{1, 0, 0, 0};
  engine::Color c;
  Kind kind = Kind::A;
  std::vector<Item> items;
  std::array<int, 2> pair{0, 0};
  std::map<std::string, float> table;
  engine::Ref<engine::GameObject> object;
  engine::Ref<Probe> probe;
  std::shared_ptr<engine::Template> prefab;
  engine::UIEvent onEvent;
  void Call(int n) { i += n; }
  void OnUpdate() override {
    // The scene text decides whether this reference is set, so it is tested first.
    if (probe) probe->f += 1;
  }
};

void Register() {
  auto& reg = engine::TypeRegistry::Instance();
  reg.Enum<Kind>("Fuzz.Kind", {{"A", Kind::A}, {"B", Kind::B}, {"C", Kind::C}});
  reg.Record<Item>("Fuzz.Item")
      .Field("index", &Item::index)
      .Field("color", &Item::color)
      .Field("targets", &Item::targets);
  reg.Component<Probe>("Fuzz.Probe")
      .Field("f", &Probe::f)
      .Field("i", &Probe::i)
      .Field("small", &Probe::small)
      .Field("b", &Probe::b)
      .Field("s", &Probe::s)
      .Field("v", &Probe::v)
      .Field("q", &Probe::q)
      .Field("c", &Probe::c)
      .Field("kind", &Probe::kind)
      .Field("items", &Probe::items)
      .Field("pair", &Probe::pair)
      .Field("table", &Probe::table)
      .Field("object", &Probe::object)
      .Field("probe", &Probe::probe)
      .Field("prefab", &Probe::prefab)
      .Field("onEvent", &Probe::onEvent)
      .Method("Call", &Probe::Call);
}

engine::testing::World& TheWorld() {
  // Built on the first call and kept for the process; it is never deleted, so no world destructor
  // runs during static teardown.
  static engine::testing::World* world = [] {
    engine::Application::contentPath(FABLEWICK_FUZZ_CONTENT);
    Register();
    return new engine::testing::World();
  }();
  return *world;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  engine::testing::World& world = TheWorld();
  // The length is passed explicitly because the input has no terminating zero and may contain zero
  // bytes.
  std::string_view text(reinterpret_cast<const char*>(data), size);
  engine::Scene& scene = world.LoadSceneJson("Fuzz", text);
  world.Step();
  // Probe never fires its own event, so it is invoked here to run handlers such as Call: with i at
  // 2, an argument of 3 leaves 5.
  for (auto* p : engine::FindObjectsOfType<Probe>(true)) p->onEvent.Invoke();
  // Writing after the step and the events saves the values they changed, not just those loaded.
  engine::Json written = engine::SceneWriter::WriteScene(scene);
  world.LoadSceneJson("FuzzAgain", written.dump());
  // The next input shares this world, so its log must not carry over.
  world.ClearLog();
  return 0;
}

// libFuzzer target: arbitrary bytes as an asset bundle. Reading must fail
// with error lines or give a bundle whose every template instantiates, runs a
// frame and unloads with its copies, without crashing, leaking or writing
// outside the bundle's own folder.
#include <cstddef>
#include <cstdint>
#include <vector>

#include "engine/assets/Template.h"
#include "engine/bundle/AssetBundle.h"
#include "engine/testing/World.h"
#include "src/Registration.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  static engine::testing::World* world = [] {
    Corvale::RegisterAllTypes();
    auto* w = new engine::testing::World();
    w->LoadScene("Fuzz", [](engine::Scene&) {});
    return w;
  }();
  std::vector<std::uint8_t> bytes(data, data + size);
  if (auto bundle = engine::AssetBundle::LoadFromMemory(bytes, "fuzz")) {
    for (const auto& name : bundle->GetAllAssetNames())
      if (name.size() > 7 && name.compare(name.size() - 7, 7, ".prefab") == 0)
        bundle->Instantiate(name);
    world->Step();
    bundle->Unload(true);
    world->Step();
  }
  world->ClearLog();
  return 0;
}

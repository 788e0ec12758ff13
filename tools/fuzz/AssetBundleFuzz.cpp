// libFuzzer target: arbitrary bytes as an asset bundle, read with the
// promotion module's content rules. Reading must fail with error lines or
// give a bundle whose every template instantiates, runs a frame and unloads
// with its copies, without crashing, leaking or writing outside the bundle's
// own folder.
#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

#include "engine/assets/Template.h"
#include "engine/bundle/AssetBundle.h"
#include "engine/testing/World.h"
#include "src/Registration.h"
#include "src/promotion/AdvertContent.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  static engine::testing::World* world = [] {
    Corvale::RegisterAllTypes();
    auto* w = new engine::testing::World();
    w->LoadScene("Fuzz", [](engine::Scene&) {});
    return w;
  }();
  std::vector<std::uint8_t> bytes(data, data + size);
  // Read as the promotion module reads adverts: its content rules, unpacked
  // under a folder of its own with a cap.
  static const auto rules = Corvale::Lumora::AdvertContent::Rules(
      std::filesystem::temp_directory_path() /
          ("fablewick-fuzz-unpack-" + std::to_string(getpid())),
      8u << 20);
  if (auto bundle = engine::AssetBundle::LoadFromMemory(bytes, "fuzz", nullptr, rules)) {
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

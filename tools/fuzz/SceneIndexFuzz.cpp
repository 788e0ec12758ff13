// libFuzzer target: arbitrary bytes as the scene index (scenes/index.json):
// every name kept must be a safe content path below scenes/.
#include <unistd.h>

#include <cstdlib>

#include "engine/assets/ContentFile.h"
#include "engine/assets/ContentReader.h"
#include "engine/scene/SceneManager.h"
#include "tools/fuzz/FuzzWorld.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  auto& world = fuzz::TheWorld();
  engine::ContentReader r("scenes/index.json", "Scene list error");
  for (const auto& name : engine::SceneManager::ParseIndex(fuzz::Text(data, size), r))
    if (!engine::ContentFile::IsSafePath("scenes/" + name + ".scene.json")) std::abort();
  world.ClearLog();
  return 0;
}

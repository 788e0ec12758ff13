// libFuzzer target: arbitrary bytes as the scene index (scenes/index.json of a
// scratch content folder), read by a fresh scene manager and looked up.
#include <unistd.h>

#include "engine/scene/SceneManager.h"
#include "tools/fuzz/FuzzWorld.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static const auto content = [] {
    auto d = fuzz::Scratch() / "content";
    engine::Application::contentPath(d);
    return d;
  }();
  fuzz::WriteFile(content / "scenes" / "index.json", fuzz::Text(data, size));
  engine::testing::World world;
  const auto& names = engine::SceneManager::sceneNames();
  for (const auto& n : names) (void)engine::SceneManager::GetBuildIndex(n);
  (void)engine::SceneManager::GetBuildIndex("");
  world.ClearLog();
  return 0;
}

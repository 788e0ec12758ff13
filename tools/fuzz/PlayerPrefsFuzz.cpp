// libFuzzer target: arbitrary bytes as the settings file. It is read, looked
// up, changed and saved; whatever was read, the saved file reads back.
#include <unistd.h>

#include <cstdlib>

#include "engine/services/PlayerPrefs.h"
#include "tools/fuzz/FuzzWorld.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  auto& world = fuzz::TheWorld();
  static int round = 0;
  // A fresh folder each time: the settings are read again, and backups of
  // corrupt files do not pile up in one place.
  const auto dir = fuzz::Scratch() / "prefs" / std::to_string(round++ % 2);
  std::filesystem::remove_all(dir);
  fuzz::WriteFile(dir / "playerprefs.json", fuzz::Text(data, size));
  engine::Application::persistentDataPath(dir);
  (void)engine::PlayerPrefs::GetInt("shown");
  (void)engine::PlayerPrefs::GetFloat("volume");
  (void)engine::PlayerPrefs::GetString("name");
  engine::PlayerPrefs::SetInt("rateme", 1);
  if (engine::PlayerPrefs::Save()) {
    engine::Application::persistentDataPath(dir / "elsewhere");
    (void)engine::PlayerPrefs::HasKey("x");
    engine::Application::persistentDataPath(dir);
    if (engine::PlayerPrefs::GetInt("rateme") != 1) std::abort();  // the save did not read back
  }
  world.ClearLog();
  return 0;
}

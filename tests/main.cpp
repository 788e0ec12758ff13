// Test entry: keeps every library that writes into the home folder inside a
// temporary folder, and uses silent devices.
#include <gtest/gtest.h>

#include "engine/platform/SdlPlatform.h"

#include <cstdlib>
#include <filesystem>
#include <string>

int main(int argc, char** argv) {
  auto home = std::filesystem::temp_directory_path() / "fablewick-test-home";
  std::filesystem::create_directories(home);
  for (const char* var :
       {"XDG_CACHE_HOME", "XDG_CONFIG_HOME", "XDG_DATA_HOME", "MESA_SHADER_CACHE_DIR"})
    setenv(var, (home / var).c_str(), 0);
  setenv("ALSOFT_DRIVERS", "null", 0);
  setenv("SDL_AUDIODRIVER", "dummy", 0);
  ::testing::InitGoogleTest(&argc, argv);
  const int result = RUN_ALL_TESTS();
  engine::SdlPlatform::ReleaseSharedOffscreen();
  return result;
}

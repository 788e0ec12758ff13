#pragma once
// Shared by the libFuzzer targets: one headless world for the whole run, and a
// scratch folder in memory for targets that must read their input from a file.
#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <string>
#include <string_view>

#include "engine/services/Application.h"
#include "engine/testing/World.h"

namespace fuzz {

inline engine::testing::World& TheWorld() {
  static engine::testing::World* world = [] {
    engine::Application::contentPath(FABLEWICK_FUZZ_CONTENT);
    return new engine::testing::World();
  }();
  return *world;
}

inline std::string_view Text(const uint8_t* data, size_t size) {
  return {reinterpret_cast<const char*>(data), size};
}

/// A folder for this process under /dev/shm (or the temp folder).
inline const std::filesystem::path& Scratch() {
  static const std::filesystem::path dir = [] {
    std::error_code ec;
    std::filesystem::path base = std::filesystem::is_directory("/dev/shm", ec)
                                     ? std::filesystem::path("/dev/shm")
                                     : std::filesystem::temp_directory_path();
    auto d = base / ("fablewick-fuzz-" + std::to_string(::getpid()));
    std::filesystem::create_directories(d);
    return d;
  }();
  return dir;
}

inline void WriteFile(const std::filesystem::path& p, std::string_view bytes) {
  std::filesystem::create_directories(p.parent_path());
  std::ofstream(p, std::ios::binary | std::ios::trunc)
      .write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
}

}  // namespace fuzz

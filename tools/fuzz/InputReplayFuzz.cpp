// libFuzzer target: arbitrary bytes as a replay file, then fed to the engine
// for a few frames.
#include <unistd.h>

#include "engine/platform/InputReplay.h"
#include "tools/fuzz/FuzzWorld.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  auto& world = fuzz::TheWorld();
  engine::InputReplay replay;
  if (replay.LoadJson(std::string(fuzz::Text(data, size)), "fuzz.json")) {
    if (replay.lastFrame() < 0 || replay.lastFrame() > engine::InputReplay::kMaxFrame) std::abort();
    for (int i = 0; i < 3; ++i) replay.PollEvents();
    world.Step();
  }
  world.ClearLog();
  return 0;
}

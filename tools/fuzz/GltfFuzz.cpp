// libFuzzer target: arbitrary bytes as a glTF model (.gltf, or .glb when the
// input starts with the binary magic) beside a small buffer file it may name.
// tinygltf is the system library, not instrumented: coverage guides through
// the engine's side (file access, accessors, the node walk).
#include <unistd.h>

#include <cstring>

#include "engine/render/Mesh.h"
#include "tools/fuzz/FuzzWorld.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  auto& world = fuzz::TheWorld();
  static const auto dir = [] {
    auto d = fuzz::Scratch() / "model";
    fuzz::WriteFile(d / "b.bin", std::string(256, '\x01'));
    fuzz::WriteFile(fuzz::Scratch() / "outside.bin", "must not be read");
    return d;
  }();
  const bool binary = size >= 4 && std::memcmp(data, "glTF", 4) == 0;
  const auto file = dir / (binary ? "m.glb" : "m.gltf");
  fuzz::WriteFile(file, fuzz::Text(data, size));
  if (auto mesh = engine::Mesh::Load(file.string())) (void)mesh->bounds();
  world.ClearLog();
  return 0;
}

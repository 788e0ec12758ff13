// libFuzzer target: arbitrary bytes as a material file.
#include <unistd.h>

#include "engine/render/Material.h"
#include "tools/fuzz/FuzzWorld.h"

// Reads the bytes as a material and, if one results, looks up a texture on a copy, exercising
// copying as well as parsing.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  auto& world = fuzz::TheWorld();
  if (auto m =
          engine::Material::FromJson(std::string(fuzz::Text(data, size)), "fuzz.material.json")) {
    engine::Material copy(*m);
    (void)copy.GetTexture("_MainTex");
  }
  world.ClearLog();
  return 0;
}

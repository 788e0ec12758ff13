// libFuzzer target: arbitrary bytes as an animation clip file, then sampled on
// a small rig at a few times (edges, negative, past the end).
#include <unistd.h>

#include "engine/animation/AnimationClip.h"
#include "engine/assets/ContentFile.h"
#include "engine/assets/ContentReader.h"
#include "engine/core/GameObject.h"
#include "tools/fuzz/FuzzWorld.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  auto& world = fuzz::TheWorld();
  engine::ContentReader r("fuzz.anim.json", "AnimationClip");
  if (auto j = engine::ContentFile::Parse(fuzz::Text(data, size), r)) {
    if (auto clip = engine::AnimationClip::FromJson(*j, r)) {
      world.LoadSceneJson("Clip", R"({"objects": [{"name": "Root", "children": [
          {"name": "a", "children": [{"name": "b"}]}]}]})");
      if (engine::GameObject* root = world.Find("Root"))
        for (float t : {-1.f, 0.f, 0.5f, clip->length(), clip->length() * 2 + 1, 1e30f})
          clip->SampleAnimation(*root, t);
    }
  }
  world.ClearLog();
  return 0;
}

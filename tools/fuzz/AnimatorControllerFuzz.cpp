// libFuzzer target: arbitrary bytes as an animator controller file, then run on
// an animator for a few frames with its parameters poked.
#include <unistd.h>

#include "engine/animation/Animator.h"
#include "engine/animation/AnimatorController.h"
#include "engine/assets/ContentFile.h"
#include "engine/assets/ContentReader.h"
#include "engine/core/GameObject.h"
#include "tools/fuzz/FuzzWorld.h"

// Parses the bytes, builds a controller from them and runs it on an Animator in a small scene.
// Each stage runs only if the one before gave a result, so rejected input goes straight to
// clearing the log. The world is shared by all inputs, while the scene is loaded afresh for each
// accepted controller.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  auto& world = fuzz::TheWorld();
  engine::ContentReader r("fuzz.controller.json", "AnimatorController");
  if (auto j = engine::ContentFile::Parse(fuzz::Text(data, size), r)) {
    if (auto controller = engine::AnimatorController::FromJson(*j, r)) {
      world.LoadSceneJson("Controller", R"({"objects": [{"name": "Root", "components": [
          {"type": "Animator"}], "children": [{"name": "a"}]}]})");
      engine::GameObject* root = world.Find("Root");
      auto* animator = root ? root->GetComponent<engine::Animator>() : nullptr;
      if (animator) {
        animator->runtimeAnimatorController(controller);
        world.Step();
        // Each parameter gets all four setters whatever its declared type, so mismatched calls are
        // exercised too.
        for (const auto& p : controller->parameters()) {
          animator->SetTrigger(p.name);
          animator->SetBool(p.name, true);
          animator->SetFloat(p.name, 1e9f);
          animator->SetInteger(p.name, -1);
        }
        world.Step(3);
      }
    }
  }
  world.ClearLog();
  return 0;
}

#pragma once
// LoadScene: the start-up curtain of the first scene. At creation it keeps its
// object across scene loads and (loadOnAwake) runs the curtain on the
// CoroutineHolder: trigger "In", 0.85 s, load sceneToLoad at once (replacing
// every loaded scene), one frame, trigger "Out", 2.5 s, then its object goes.
#include <string>

#include "engine/core/Component.h"
#include "engine/core/FrameTask.h"
#include "engine/core/Object.h"
#include "src/foundation/AnimatorSeam.h"

namespace Corvale::Tools {

class LoadScene : public engine::Behaviour {
 public:
  LoadScene() = default;
  LoadScene(const LoadScene&) = default;

  /// Shows the curtain's object again and runs the curtain once more.
  void Reload();
  /// Starts the curtain task; reloading is not read.
  void Play(bool reloading);

  void OnCreate() override;

  // Authored.
  std::string sceneToLoad;
  bool loadOnAwake = true;

 private:
  static engine::FrameTask Curtain(engine::Ref<LoadScene> self);

  engine::Ref<Animator> animator;
};

}  // namespace Corvale::Tools

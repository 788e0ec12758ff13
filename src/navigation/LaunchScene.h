#pragma once
// LaunchScene: runs the start-up curtain `ls` again (when it still exists).
#include "engine/core/Component.h"
#include "engine/core/Object.h"

namespace Corvale::Tools {
class LoadScene;
}

namespace Corvale::Fablewick {

class LaunchScene : public engine::Behaviour {
 public:
  LaunchScene() = default;
  LaunchScene(const LaunchScene&) = default;

  void Launch();

  // Authored.
  engine::Ref<Corvale::Tools::LoadScene> ls;
};

}  // namespace Corvale::Fablewick

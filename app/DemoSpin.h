#pragma once
// DemoSpin: turns its object about the world's up axis; used by the demo scene.
#include "engine/core/Component.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"

namespace fablewick {

class DemoSpin : public engine::Behaviour {
 public:
  float degreesPerSecond = 30;
  void OnUpdate() override {
    transform()->Rotate({0, degreesPerSecond * engine::Time::deltaTime(), 0}, true);
  }
};

}  // namespace fablewick

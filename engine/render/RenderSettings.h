#pragma once
// RenderSettings: scene-wide lighting values. The renderer module resets them
// when it starts, so each engine (game or test world) begins from defaults.
#include "engine/math/Math.h"

namespace engine {

class RenderSettings {
 public:
  static Color ambientLight();
  static void ambientLight(const Color& c);
  static void Reset();
};

}  // namespace engine

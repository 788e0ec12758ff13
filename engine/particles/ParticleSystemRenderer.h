#pragma once
// ParticleSystemRenderer: how the particle system on the same object is drawn
// (camera-facing quads). It carries the drawing settings only; the renderer
// reads them with the system's particles.
#include <string>

#include "engine/core/Component.h"

namespace engine {

class ParticleSystemRenderer : public Component {
 public:
  enum class ParticleSystemRenderMode {
    Billboard,
    Stretch,
    HorizontalBillboard,
    VerticalBillboard
  };

  ParticleSystemRenderMode renderMode = ParticleSystemRenderMode::Billboard;
  /// Content path of the material, or empty for the default particle material.
  std::string material;
  int sortingOrder = 0;
  /// Largest size on screen as a fraction of the viewport height.
  float maxParticleSize = 0.5f;
  float minParticleSize = 0;
  bool enabled = true;
};

}  // namespace engine

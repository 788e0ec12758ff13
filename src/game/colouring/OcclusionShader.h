#pragma once
// OcclusionShader: forwards its `occlusion` value to the renderer's material
// property "_Occlu" (material 0, through the renderer's property block, so the
// shared material never changes). Enabling shows 1.0 at once; from then on a
// loop on the persistent holder writes the value on the frames it changed.
// Disabling ends the loop at its next step. At most one loop runs per behaviour.
#include "engine/core/Component.h"
#include "engine/core/FrameTask.h"
#include "engine/render/MaterialPropertyBlock.h"

namespace engine {
class Renderer;
}

namespace Corvale::Fablewick {

class OcclusionShader : public engine::Behaviour {
 public:
  OcclusionShader() = default;
  OcclusionShader(const OcclusionShader&) = default;

  /// The update loop; ends at once when another one runs for this behaviour.
  static engine::FrameTask UpdateOcclusion(engine::Ref<OcclusionShader> self);

  /// The value last written to the material.
  float CurrentOcclusion() const { return currentOcclu; }
  /// Whether the update loop runs.
  bool Running() const { return running; }

  void OnCreate() override;
  void OnEnable() override;
  void OnDisable() override;

  // Authored (0 to 1); changed by scene data such as animations.
  float occlusion = 1.0f;

 private:
  void Write();

  float currentOcclu = 1.0f;
  engine::Ref<engine::Renderer> r;
  engine::MaterialPropertyBlock mpb;
  bool abort = false;
  bool running = false;
};

}  // namespace Corvale::Fablewick

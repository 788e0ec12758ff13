#pragma once
// WaterEffect: animates the caustics of the projector on its object by
// swapping the projector material's "_ShadowTex" through frames at fps.
#include <memory>
#include <vector>

#include "engine/core/Component.h"
#include "engine/render/Projector.h"
#include "engine/render/Texture2D.h"

class WaterEffect : public engine::Behaviour {
 public:
  WaterEffect() = default;
  WaterEffect(const WaterEffect&) = default;

  /// Takes the projector, shows the current frame and schedules the next.
  void OnStart() override;
  /// Runs the due steps: one every 1 / fps seconds of game time.
  void OnUpdate() override;
  /// Shows frames[frameIndex] and moves frameIndex on (wrapping).
  void NextFrame();

  // Authored.
  float fps = 30.0f;
  std::vector<std::shared_ptr<engine::Texture2D>> frames;
  // Not authored.
  int frameIndex = 0;
  engine::Ref<engine::Projector> projector;

 private:
  double due_ = 0;
  bool reported_ = false;
};

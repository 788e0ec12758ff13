#pragma once
// AnimateUV: plays a sprite sheet of Columns x Rows cells on the renderer's
// own copy of its material, by moving the "_MainTex" offset from cell to cell
// (top row first, left to right) at FramesPerSecond; once, or looping.
#include <memory>

#include "engine/core/Component.h"
#include "engine/core/FrameTask.h"
#include "engine/render/Material.h"

class AnimateUV : public engine::Behaviour {
 public:
  AnimateUV() = default;
  AnimateUV(const AnimateUV& o);

  /// Columns x Rows / FramesPerSecond: how long one pass of the sheet lasts.
  float RunTimeInSeconds() const;

  /// Takes the private material copy and sets the cell size.
  void OnStart() override;
  /// Starts the tiling task (the one of an earlier enable is stopped first).
  void OnEnable() override;
  /// Stops the tiling task, so enabling again never runs two.
  void OnDisable() override;

  // Authored.
  int Columns = 5;
  int Rows = 5;
  float FramesPerSecond = 10.0f;
  bool RunOnce = true;
  // Not authored: the renderer's own copy of its material.
  std::shared_ptr<engine::Material> materialCopy;

 private:
  engine::Material* Copy();
  engine::FrameTask Tiling();
  engine::CoroutineHandle task_;
};

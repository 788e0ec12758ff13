#pragma once
// CanvasScaler: sets its root canvas's scale factor from the screen size in
// each layout pass. ScaleWithScreenSize with MatchWidthOrHeight blends the
// width and height ratios to the reference resolution logarithmically
// (match 0 = width, 1 = height), so a UI authored for one screen keeps its
// proportions on phones and tablets alike.
#include "engine/core/Component.h"
#include "engine/math/Math.h"

namespace engine {

class CanvasScaler : public Behaviour {
 public:
  enum class ScaleMode { ConstantPixelSize = 0, ScaleWithScreenSize = 1 };
  enum class ScreenMatchMode { MatchWidthOrHeight = 0, Expand = 1, Shrink = 2 };

  ScaleMode uiScaleMode = ScaleMode::ConstantPixelSize;
  /// ConstantPixelSize: the factor used as is.
  float scaleFactor = 1;
  Vector2 referenceResolution{800, 600};
  ScreenMatchMode screenMatchMode = ScreenMatchMode::MatchWidthOrHeight;
  float matchWidthOrHeight = 0;
  float referencePixelsPerUnit = 100;

  /// The factor for a screen of the given pixel size.
  float ComputeScaleFactor(Vector2 screen) const;
};

}  // namespace engine

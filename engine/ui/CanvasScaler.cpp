/*
 * Turns a screen size into one UI scale factor, either fixed or taken from the width and height
 * ratios to the reference resolution.
 */
#include "engine/ui/CanvasScaler.h"

#include <cmath>

namespace engine {

float CanvasScaler::ComputeScaleFactor(Vector2 screen) const {
  if (uiScaleMode == ScaleMode::ConstantPixelSize) return scaleFactor > 0 ? scaleFactor : 1.0f;
  // A zero or negative reference (bad authored data) would give inf/NaN scales.
  if (referenceResolution.x <= 0 || referenceResolution.y <= 0 || screen.x <= 0 || screen.y <= 0)
    return 1.0f;
  float wr = screen.x / referenceResolution.x;
  float hr = screen.y / referenceResolution.y;
  switch (screenMatchMode) {
    case ScreenMatchMode::Expand:
      return std::min(wr, hr);
    case ScreenMatchMode::Shrink:
      return std::max(wr, hr);
    case ScreenMatchMode::MatchWidthOrHeight:
    default: {
      float m = std::clamp(matchWidthOrHeight, 0.0f, 1.0f);
      // Blending logarithms treats doubling and halving as equal and opposite: ratios 2 and 0.5 at
      // match 0.5 give 1, where a linear blend would give 1.25.
      float logScale = std::log2(wr) + (std::log2(hr) - std::log2(wr)) * m;
      return std::exp2(logScale);
    }
  }
}

}  // namespace engine

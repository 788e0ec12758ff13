#pragma once
// TextAnchor: where content sits in a rectangle (text alignment, a layout
// group's child alignment). RectOffset: margins in canvas units.
namespace engine {

enum class TextAnchor {
  UpperLeft = 0,
  UpperCenter = 1,
  UpperRight = 2,
  MiddleLeft = 3,
  MiddleCenter = 4,
  MiddleRight = 5,
  LowerLeft = 6,
  LowerCenter = 7,
  LowerRight = 8,
};

/// 0, 0.5 or 1 along x (left to right) for an anchor.
inline float AnchorX(TextAnchor a) {
  return (static_cast<int>(a) % 3) * 0.5f;
}
/// 0, 0.5 or 1 from the top down for an anchor.
inline float AnchorFromTop(TextAnchor a) {
  return (static_cast<int>(a) / 3) * 0.5f;
}

struct RectOffset {
  int left = 0;
  int right = 0;
  int top = 0;
  int bottom = 0;
  int horizontal() const { return left + right; }
  int vertical() const { return top + bottom; }
};

}  // namespace engine

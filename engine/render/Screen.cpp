#include "engine/render/Screen.h"

#include <algorithm>

namespace engine {
namespace {
int w = 1280, h = 720;
float d = 96;
float insetLeft = 0, insetTop = 0, insetRight = 0, insetBottom = 0;

// Insets along one axis of `size` pixels, cut so at least one pixel is left.
void Fit(float size, float& lo, float& hi) {
  lo = std::min(lo, size - 1);
  hi = std::min(hi, size - 1 - lo);
}
}  // namespace

int Screen::width() {
  return w;
}
int Screen::height() {
  return h;
}
float Screen::dpi() {
  return d;
}
void Screen::Set(int width, int height, float dpi) {
  w = width > 0 ? width : 1;
  h = height > 0 ? height : 1;
  d = dpi > 0 ? dpi : 96.0f;
}

Rect Screen::safeArea() {
  float l = insetLeft, r = insetRight, t = insetTop, b = insetBottom;
  Fit(static_cast<float>(w), l, r);
  Fit(static_cast<float>(h), b, t);
  return {l, b, static_cast<float>(w) - l - r, static_cast<float>(h) - b - t};
}

void Screen::SetSafeInsets(float left, float top, float right, float bottom) {
  // NaN fails every comparison: it becomes 0 as a negative inset does.
  auto clean = [](float v) { return v > 0 ? v : 0.0f; };
  insetLeft = clean(left);
  insetTop = clean(top);
  insetRight = clean(right);
  insetBottom = clean(bottom);
}

}  // namespace engine

/*
 * Stores the screen size and dpi; Set raises sizes below 1 to 1 and turns a non-positive dpi into
 * 96.
 */
#include "engine/render/Screen.h"

namespace engine {
namespace {
int w = 1280, h = 720;
float d = 96;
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

}  // namespace engine

#pragma once
// Screen: the size of what the game draws to, in pixels (the window's
// drawable size, or the headless target's size). Set by the renderer module.
namespace engine {

class Screen {
 public:
  static int width();
  static int height();
  /// Dots per inch of the display (96 when unknown).
  static float dpi();
  /// Used by the renderer module and the platform.
  static void Set(int width, int height, float dpi = 96.0f);
};

}  // namespace engine

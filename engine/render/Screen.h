#pragma once
// Screen: the size of what the game draws to, in pixels (the window's
// drawable size, or the headless target's size). Set by the renderer module.
// The safe area is the part of it clear of notches, rounded corners and the
// system's bars; the platform sets its insets (the browser from the page's
// safe-area insets, the desktop from --safe-area), and UI that must stay
// reachable keeps inside it (engine/ui/SafeArea.h).
#include "engine/render/Rect.h"

namespace engine {

class Screen {
 public:
  static int width();
  static int height();
  /// Dots per inch of the display (96 when unknown).
  static float dpi();
  /// Used by the renderer module and the platform.
  static void Set(int width, int height, float dpi = 96.0f);

  /// The safe part of the screen in pixels, origin at the bottom-left: the
  /// whole screen unless insets were set. Never empty: insets larger than
  /// the screen leave at least one pixel.
  static Rect safeArea();
  /// Insets from each edge in pixels (negative ones count as 0); they stay
  /// when the screen's size changes. Set by the platform, or a test.
  static void SetSafeInsets(float left, float top, float right, float bottom);
};

}  // namespace engine

#pragma once
// QualitySettings: the multisample count for the screen and for cameras
// rendering into render textures (0 or 1: off; 2, 4 or 8 samples; the GPU's
// maximum caps it). Read each frame; reset by the renderer module on start.
// Off by default: multisampling is the game's choice, not paid by every run.
namespace engine {

class QualitySettings {
 public:
  static int antiAliasing();
  /// Other values are rounded down to 0, 2, 4 or 8.
  static void antiAliasing(int samples);
  static void Reset();
};

}  // namespace engine

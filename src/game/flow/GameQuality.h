#pragma once
// GameQuality: the screen's multisampling for a run. The game's own scenes
// (those on the scene list) are drawn with smooth edges; a scene opened by
// name that is not on the list (the renderer demo, test scenes) runs at the
// engine's default (off), so measuring runs do not pay for samples. A choice
// from the command line wins either way.
#include <string>
#include <vector>

namespace Corvale::Fablewick {

class GameQuality {
 public:
  /// The game's picture: samples per pixel for its scenes.
  static constexpr int kGameSamples = 4;
  /// No choice made: the scene decides.
  static constexpr int kNotChosen = -1;

  /// Samples for the screen when scene is opened first; chosen is kNotChosen
  /// or a value QualitySettings::antiAliasing takes (0 or 1: off; 2, 4, 8).
  static int ScreenSamples(const std::string& scene, const std::vector<std::string>& sceneList,
                           int chosen = kNotChosen);
  /// Whether n is a sample count the command line takes (0, 1, 2, 4 or 8).
  static bool IsSampleCount(int n);
};

}  // namespace Corvale::Fablewick

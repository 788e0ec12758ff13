#pragma once
// Application services: the persistent data folder, quitting, the frame rate
// target and whether we run with developer tools (--dev).
#include <filesystem>
#include <string>

namespace engine {

class Application {
 public:
  /// The app's writable folder that survives restarts (created on first use).
  static std::string persistentDataPath();
  static void persistentDataPath(const std::filesystem::path& p);
  /// Where authored content lives (content/ of the source tree by default).
  static std::string contentPath();
  static void contentPath(const std::filesystem::path& p);
  /// Calls OnApplicationQuit everywhere and asks the main loop to stop.
  static void Quit();
  static bool isEditor();
  static void isEditor(bool on);
  static int targetFrameRate();
  static void targetFrameRate(int fps);
  static bool isPlaying() { return true; }
};

}  // namespace engine

#pragma once
// AppLifecycle: what the app does when the phone sends it away and back.
//
// EnterBackground: OnApplicationPause(true) on every component (the game saves
// its progress there), the sound stops, the settings are saved, every queued
// file write reaches the disk, and frames stop (Engine::Pause) until
// EnterForeground, which resumes sound and frames where they stopped (no game
// time passes in the background). LowMemory drops the cached assets that can
// be loaded again. Repeated calls do nothing. Called by the platform module
// for the platform's events, and by test worlds to simulate them. Main thread.
namespace engine {

class AppLifecycle {
 public:
  static void EnterBackground();
  static void EnterForeground();
  static void LowMemory();
  /// Whether the current engine is in the background.
  static bool inBackground();
};

}  // namespace engine

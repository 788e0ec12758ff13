#pragma once
// Application services: the persistent data folder, the content folder, the
// device language, network reachability, opening URLs, quitting, the frame
// rate target and whether we run with developer tools (--dev).
//
// State is process-wide; the game's main sets it from the command line and a
// test World sets its own data folder and resets the rest.
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "engine/services/SystemLanguage.h"

namespace engine {

enum class NetworkReachability {
  NotReachable = 0,
  ReachableViaCarrierDataNetwork = 1,
  ReachableViaLocalAreaNetwork = 2,
};

class Application {
 public:
  /// The app's writable folder that survives restarts: SDL's pref path for
  /// the game unless set (--data DIR, tests). Created on first use.
  static std::string persistentDataPath();
  static void persistentDataPath(const std::filesystem::path& p);
  /// Where authored content lives (content/ of the source tree by default);
  /// a relative folder is made absolute when set.
  static std::string contentPath();
  static void contentPath(const std::filesystem::path& p);

  /// The device language from the preferred locale (first of SDL's preferred
  /// locales, then LANG/LANGUAGE); English when none is set.
  static SystemLanguage systemLanguage();
  /// Overrides the device language with a locale code ("fr", "zh_TW"; --lang).
  /// An empty code returns to the device's.
  static void systemLanguage(const std::string& localeCode);

  /// Whether a network interface other than loopback is up (LAN; we cannot
  /// tell carrier data on desktop). Overridable for tests.
  static NetworkReachability internetReachability();
  static void internetReachability(NetworkReachability forced);
  static void ClearReachabilityOverride();

  /// Opens a web, store or "mailto:" link in the system's handler. Only
  /// http, https, mailto and store (market:, itms-apps:) links without control characters are
  /// opened; others are refused with one error line. The URL goes to the
  /// handler as one argument (never through a shell).
  static void OpenURL(const std::string& url);
  /// Replaces the system handler (tests, headless runs record instead).
  static void urlHandler(std::function<void(const std::string&)> handler);
  /// URLs opened since the last reset (whatever the handler).
  static const std::vector<std::string>& openedURLs();

  /// Hands a picture file (a photo of the album) to the system for the user
  /// to keep: the browser's share sheet or a download, the desktop's picture
  /// viewer. Call it only after the parental gate.
  static void SharePicture(const std::string& file);
  /// Replaces the system for pictures (tests record instead).
  static void pictureHandler(std::function<void(const std::string&)> handler);
  /// Pictures handed over since the last reset (whatever the handler).
  static const std::vector<std::string>& sharedPictures();

  /// Calls OnApplicationQuit everywhere and asks the main loop to stop.
  static void Quit();
  static bool isEditor();
  static void isEditor(bool on);
  /// Frames per second the main loop paces to; -1 or 0: as fast as possible.
  static int targetFrameRate();
  static void targetFrameRate(int fps);
  static bool isPlaying() { return true; }
  /// Whether the screen is kept from dimming and locking (while a level is
  /// played); the platform applies it at the next frame. Off by default.
  static bool keepScreenOn();
  static void keepScreenOn(bool on);

  /// Back to defaults except the data and content folders (test worlds).
  static void ResetServices();
};

}  // namespace engine

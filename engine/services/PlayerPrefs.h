#pragma once
// PlayerPrefs: integer, float and string settings in one JSON file,
// "playerprefs.json" in the persistent data folder. Read on first use (and
// again when the data folder changes); Save writes atomically: a temporary
// file, flushed to disk, then renamed over the old one, so a crash never
// leaves a half-written file. A corrupt file is reported with one error
// line, kept beside it as "playerprefs.json.corrupt" (".corrupt.2", ... when an
// earlier one is there), and replaced by empty settings; so is a file far
// larger than settings ever are (read through DataFile, never past its cap). A
// file that exists but cannot be read (permissions, a folder, a FIFO or a link
// in its place), or a corrupt one that
// cannot be moved aside, is reported with one line and never overwritten:
// saves are refused, one line each, until it reads again. Unsaved changes are
// written by Save only (at exit and when the app enters the background).
#include <string>

namespace engine {

class PlayerPrefs {
 public:
  static void SetInt(const std::string& key, int value);
  static int GetInt(const std::string& key, int defaultValue = 0);
  static void SetFloat(const std::string& key, float value);
  static float GetFloat(const std::string& key, float defaultValue = 0);
  static void SetString(const std::string& key, const std::string& value);
  static std::string GetString(const std::string& key, const std::string& defaultValue = "");
  static bool HasKey(const std::string& key);
  static void DeleteKey(const std::string& key);
  static void DeleteAll();
  /// Writes the settings now; false and one error line when it fails (the
  /// old file is then left as it was).
  static bool Save();
  /// Whether there are changes not yet saved.
  static bool dirty();
  /// The file path in the current data folder.
  static std::string path();
};

}  // namespace engine

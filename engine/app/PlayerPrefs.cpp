/*
 * Keeps the settings as one flat JSON object in memory, loaded lazily from the data folder and
 * written back only by Save. Each access locks the store's mutex and then calls Ensure, so the
 * values match the current folder before they are read or changed. Setters just mark the store
 * dirty.
 */
#include "engine/app/PlayerPrefs.h"

#include <filesystem>
#include <fstream>
#include <mutex>
#include <nlohmann/json.hpp>
#include <sstream>

#include "engine/app/Application.h"
#include "engine/app/AtomicFile.h"
#include "engine/core/Debug.h"

namespace engine {
namespace {
struct Store {
  std::mutex mutex;
  std::string loadedFrom;
  nlohmann::json values = nlohmann::json::object();
  bool dirty = false;
};
Store& S() {
  static Store s;
  return s;
}

// Loads the file of the current data folder if it is not the one in memory.
void Ensure(Store& s) {
  // The path is compared on each access, so a changed data folder switches the store to that
  // folder's file. Save before switching: unsaved values are dropped here.
  std::string file = PlayerPrefs::path();
  if (s.loadedFrom == file) return;
  // Set before reading, so a missing or corrupt file is not tried again on the next access.
  s.loadedFrom = file;
  s.values = nlohmann::json::object();
  s.dirty = false;
  std::ifstream in(file, std::ios::binary);
  if (!in) return;  // first run
  std::ostringstream text;
  text << in.rdbuf();
  // With exceptions off, bad text gives a discarded value, which is tested below.
  auto j = nlohmann::json::parse(text.str(), nullptr, false);
  bool good = !j.is_discarded() && j.is_object();
  // The setters store only numbers and strings, so one other value rejects the whole file: {"a":
  // 1, "b": true} counts as corrupt.
  if (good)
    for (auto& [k, v] : j.items())
      if (!v.is_number() && !v.is_string()) good = false;
  if (!good) {
    // An earlier backup is never replaced: each corrupt file gets a name of its own.
    const std::string aside = AtomicFile::KeepAside(file);
    Debug::LogError("PlayerPrefs: " + file + " is corrupt; " +
                    (aside.empty()
                         ? std::string("it could not be moved aside")
                         : "it was kept as " + std::filesystem::path(aside).filename().string()) +
                    " and the settings start empty");
    return;
  }
  s.values = std::move(j);
}
}  // namespace

std::string PlayerPrefs::path() {
  return Application::persistentDataPath() + "/playerprefs.json";
}

void PlayerPrefs::SetInt(const std::string& key, int value) {
  auto& s = S();
  std::lock_guard lock(s.mutex);
  Ensure(s);
  s.values[key] = value;
  s.dirty = true;
}
int PlayerPrefs::GetInt(const std::string& key, int def) {
  auto& s = S();
  std::lock_guard lock(s.mutex);
  Ensure(s);
  auto it = s.values.find(key);
  // Types must match: after SetFloat("v", 1), GetInt("v", 5) returns 5.
  return it != s.values.end() && it->is_number_integer() ? it->get<int>() : def;
}
void PlayerPrefs::SetFloat(const std::string& key, float value) {
  auto& s = S();
  std::lock_guard lock(s.mutex);
  Ensure(s);
  // A whole float is dumped as 1.0, not 1, so it is still a float after a reload and GetFloat
  // finds it.
  s.values[key] = static_cast<double>(value);
  s.dirty = true;
}
float PlayerPrefs::GetFloat(const std::string& key, float def) {
  auto& s = S();
  std::lock_guard lock(s.mutex);
  Ensure(s);
  auto it = s.values.find(key);
  return it != s.values.end() && it->is_number_float() ? it->get<float>() : def;
}
void PlayerPrefs::SetString(const std::string& key, const std::string& value) {
  auto& s = S();
  std::lock_guard lock(s.mutex);
  Ensure(s);
  s.values[key] = value;
  s.dirty = true;
}
std::string PlayerPrefs::GetString(const std::string& key, const std::string& def) {
  auto& s = S();
  std::lock_guard lock(s.mutex);
  Ensure(s);
  auto it = s.values.find(key);
  return it != s.values.end() && it->is_string() ? it->get<std::string>() : def;
}
bool PlayerPrefs::HasKey(const std::string& key) {
  auto& s = S();
  std::lock_guard lock(s.mutex);
  Ensure(s);
  return s.values.contains(key);
}
void PlayerPrefs::DeleteKey(const std::string& key) {
  auto& s = S();
  std::lock_guard lock(s.mutex);
  Ensure(s);
  if (s.values.erase(key)) s.dirty = true;
}
void PlayerPrefs::DeleteAll() {
  auto& s = S();
  std::lock_guard lock(s.mutex);
  Ensure(s);
  s.values = nlohmann::json::object();
  s.dirty = true;
}
bool PlayerPrefs::dirty() {
  auto& s = S();
  std::lock_guard lock(s.mutex);
  Ensure(s);
  return s.dirty;
}

// Writes even when nothing is dirty. The lock is held through the write, so no setter can slip in
// between the dump and the clearing of dirty and lose its mark. After a failure dirty stays set,
// and a later Save can try again.
bool PlayerPrefs::Save() {
  auto& s = S();
  std::lock_guard lock(s.mutex);
  Ensure(s);
  const std::string file = s.loadedFrom;
  std::string why;
  if (!AtomicFile::Write(file, s.values.dump(1) + "\n", &why)) {
    Debug::LogError("PlayerPrefs: the settings could not be saved to " + file + " (" + why + ")");
    return false;
  }
  s.dirty = false;
  return true;
}

}  // namespace engine

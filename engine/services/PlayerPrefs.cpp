#include "engine/services/PlayerPrefs.h"

#include <filesystem>
#include <mutex>
#include <nlohmann/json.hpp>

#include "engine/core/Debug.h"
#include "engine/services/Application.h"
#include "engine/services/AtomicFile.h"
#include "engine/services/DataFile.h"

namespace engine {
namespace {
struct Store {
  std::mutex mutex;
  std::string loadedFrom;
  nlohmann::json values = nlohmann::json::object();
  bool dirty = false;
  // The file exists but could not be read (or a corrupt one could not be kept
  // aside): saving would destroy it, so saves are refused until it reads.
  bool blocked = false;
};
Store& S() {
  static Store s;
  return s;
}

// Settings are a few hundred bytes; anything far larger is not ours.
constexpr std::uintmax_t kMaxFileBytes = 1u << 20;

std::string BaseName(const std::string& p) {
  return std::filesystem::path(p).filename().string();
}

// Reads the file into values. Returns false when the file is there but cannot
// be used and could not be kept aside (values then stay empty).
bool Load(Store& s, const std::string& file, bool report) {
  std::string text, why;
  bool good = false;
  switch (DataFile::Read(file, kMaxFileBytes, text, why)) {
    case DataFile::Result::Absent:
      return true;  // first run
    case DataFile::Result::Unreadable:
      if (report)
        Debug::LogError("PlayerPrefs: " + file + " cannot be read (" + why +
                        "); the settings start empty and are not saved over it");
      return false;
    case DataFile::Result::TooLarge:
      break;  // not ours: kept aside like a corrupt one
    case DataFile::Result::Read:
      good = true;
      break;
  }
  auto j = good ? nlohmann::json::parse(text, nullptr, false) : nlohmann::json();
  good = good && !j.is_discarded() && j.is_object();
  if (good)
    for (auto& [k, v] : j.items())
      if (!v.is_number() && !v.is_string()) good = false;
  if (good) {
    s.values = std::move(j);
    return true;
  }
  // An earlier backup is never replaced: each corrupt file gets a name of its own.
  const std::string backup = AtomicFile::KeepAside(file);
  if (backup.empty()) {
    if (report)
      Debug::LogError("PlayerPrefs: " + file +
                      " is corrupt and could not be kept aside; the settings start empty and are "
                      "not saved over it");
    return false;
  }
  Debug::LogError("PlayerPrefs: " + file + " is corrupt" + (why.empty() ? "" : " (" + why + ")") +
                  "; it was kept as " + BaseName(backup) + " and the settings start empty");
  return true;
}

// Loads the file of the current data folder if it is not the one in memory.
void Ensure(Store& s) {
  std::string file = PlayerPrefs::path();
  if (s.loadedFrom == file) return;
  s.loadedFrom = file;
  s.values = nlohmann::json::object();
  s.dirty = false;
  s.blocked = !Load(s, file, true);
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
  return it != s.values.end() && it->is_number_integer() ? it->get<int>() : def;
}
void PlayerPrefs::SetFloat(const std::string& key, float value) {
  auto& s = S();
  std::lock_guard lock(s.mutex);
  Ensure(s);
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

bool PlayerPrefs::Save() {
  auto& s = S();
  std::lock_guard lock(s.mutex);
  Ensure(s);
  const std::string file = s.loadedFrom;
  if (s.blocked) {
    // Read it again: once it can be read, its values come back under this session's.
    Store disk;
    if (!Load(disk, file, false)) {
      Debug::LogError("PlayerPrefs: " + file +
                      " could not be read; the settings are not saved over it");
      return false;
    }
    for (auto& [k, v] : s.values.items()) disk.values[k] = v;
    s.values = std::move(disk.values);
    s.blocked = false;
  }
  std::string why;
  if (!AtomicFile::Write(file, s.values.dump(1) + "\n", &why)) {
    Debug::LogError("PlayerPrefs: the settings could not be saved to " + file + " (" + why + ")");
    return false;
  }
  s.dirty = false;
  return true;
}

}  // namespace engine

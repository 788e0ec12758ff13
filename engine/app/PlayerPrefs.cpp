#include "engine/app/PlayerPrefs.h"

#include <fcntl.h>
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <mutex>
#include <nlohmann/json.hpp>
#include <sstream>

#include "engine/app/Application.h"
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
  std::string file = PlayerPrefs::path();
  if (s.loadedFrom == file) return;
  s.loadedFrom = file;
  s.values = nlohmann::json::object();
  s.dirty = false;
  std::ifstream in(file, std::ios::binary);
  if (!in) return;  // first run
  std::ostringstream text;
  text << in.rdbuf();
  auto j = nlohmann::json::parse(text.str(), nullptr, false);
  bool good = !j.is_discarded() && j.is_object();
  if (good)
    for (auto& [k, v] : j.items())
      if (!v.is_number() && !v.is_string()) good = false;
  if (!good) {
    Debug::LogError("PlayerPrefs: " + file +
                    " is corrupt; it was kept as playerprefs.json.corrupt and the settings start "
                    "empty");
    std::error_code ec;
    std::filesystem::rename(file, file + ".corrupt", ec);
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
  const std::string tmp = file + ".tmp";
  const std::string text = s.values.dump(1) + "\n";
  int fd = ::open(tmp.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0600);
  bool ok = fd >= 0;
  std::size_t done = 0;
  while (ok && done < text.size()) {
    ssize_t n = ::write(fd, text.data() + done, text.size() - done);
    if (n <= 0)
      ok = false;
    else
      done += static_cast<std::size_t>(n);
  }
  // On disk before the rename, so the rename never exposes an empty file.
  if (ok && ::fsync(fd) != 0) ok = false;
  if (fd >= 0) ::close(fd);
  if (ok && std::rename(tmp.c_str(), file.c_str()) != 0) ok = false;
  if (!ok) {
    std::remove(tmp.c_str());
    Debug::LogError("PlayerPrefs: the settings could not be saved to " + file);
    return false;
  }
  s.dirty = false;
  return true;
}

}  // namespace engine

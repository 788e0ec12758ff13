#include "engine/services/Analytics.h"

#include <ctime>
#include <fstream>
#include <mutex>

#include "engine/core/Debug.h"
#include "engine/services/Application.h"

namespace engine {

std::string Analytics::path() {
  return Application::persistentDataPath() + "/analytics.jsonl";
}

AnalyticsResult Analytics::CustomEvent(const std::string& name,
                                       const std::map<std::string, nlohmann::json>& data) {
  if (name.empty()) return AnalyticsResult::InvalidData;
  static std::mutex mutex;
  std::time_t now = std::time(nullptr);
  char stamp[32];
  std::tm tm{};
  gmtime_r(&now, &tm);
  std::strftime(stamp, sizeof stamp, "%Y-%m-%dT%H:%M:%SZ", &tm);
  nlohmann::json line{{"time", stamp}, {"event", name}, {"data", nlohmann::json::object()}};
  for (auto& [k, v] : data) line["data"][k] = v;
  // dump() escapes control characters, so one event is always one line.
  std::string text = line.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace) + "\n";
  std::lock_guard lock(mutex);
  std::ofstream out(path(), std::ios::binary | std::ios::app);
  out << text;
  out.flush();
  if (!out) {
    Debug::LogError("Analytics: the event could not be written to " + path());
    return AnalyticsResult::NotInitialized;
  }
  return AnalyticsResult::Ok;
}

}  // namespace engine

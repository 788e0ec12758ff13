#include "engine/services/Analytics.h"

#include <ctime>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <mutex>

#include "engine/core/Debug.h"
#include "engine/services/Application.h"
#include "engine/services/AtomicFile.h"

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
  const std::string file = path();
  std::error_code ec;
  const auto size = std::filesystem::file_size(file, ec);
  if (!ec && size + text.size() > kMaxFileBytes) {
    // Full: the oldest lines go, so the file keeps the latest events within its cap.
    std::ifstream in(file, std::ios::binary);
    std::string old((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    in.close();
    std::size_t drop = old.size() + text.size() > kMaxFileBytes / 2
                           ? old.size() + text.size() - kMaxFileBytes / 2
                           : 0;
    std::size_t cut = old.find('\n', drop > 0 ? drop - 1 : 0);
    old = cut == std::string::npos ? std::string() : old.substr(cut + 1);
    if (!AtomicFile::Write(file, old + text)) {
      Debug::LogError("Analytics: the event could not be written to " + file);
      return AnalyticsResult::NotInitialized;
    }
    return AnalyticsResult::Ok;
  }
  std::ofstream out(file, std::ios::binary | std::ios::app);
  out << text;
  out.flush();
  if (!out) {
    Debug::LogError("Analytics: the event could not be written to " + file);
    return AnalyticsResult::NotInitialized;
  }
  return AnalyticsResult::Ok;
}

}  // namespace engine

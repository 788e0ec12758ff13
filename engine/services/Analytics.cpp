#include "engine/services/Analytics.h"

#include <unistd.h>

#include <ctime>
#include <mutex>

#include "engine/core/Debug.h"
#include "engine/services/AppendFile.h"
#include "engine/services/Application.h"
#include "engine/services/AtomicFile.h"
#include "engine/services/DataFile.h"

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
  auto failed = [&file](const std::string& why) {
    Debug::LogError("Analytics: the event could not be written to " + file + " (" + why + ")");
    return AnalyticsResult::NotInitialized;
  };
  std::uintmax_t size = 0;
  std::string why;
  const int fd = AppendFile::Open(file, size, why);
  if (fd < 0) return failed(why);
  if (size + text.size() > kMaxFileBytes) {
    ::close(fd);
    // Full: the oldest lines go, so the file keeps the latest events within its cap.
    std::string old;
    if (DataFile::Read(file, kMaxFileBytes * 2, old, why) == DataFile::Result::Unreadable)
      return failed(why);
    std::size_t drop = old.size() + text.size() > kMaxFileBytes / 2
                           ? old.size() + text.size() - kMaxFileBytes / 2
                           : 0;
    std::size_t cut = old.find('\n', drop > 0 ? drop - 1 : 0);
    old = cut == std::string::npos ? std::string() : old.substr(cut + 1);
    if (!AtomicFile::Write(file, old + text, &why)) return failed(why);
    return AnalyticsResult::Ok;
  }
  why = AppendFile::Write(fd, text);
  ::close(fd);
  if (!why.empty()) return failed(why);
  return AnalyticsResult::Ok;
}

}  // namespace engine

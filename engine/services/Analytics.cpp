#include "engine/services/Analytics.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <ctime>
#include <mutex>

#include "engine/core/Debug.h"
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
  // Appended in place, never through a link and only to a regular file: a
  // FIFO in its place must not hold the game up.
  const int fd = ::open(file.c_str(),
                        O_WRONLY | O_APPEND | O_CREAT | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC, 0600);
  if (fd < 0) return failed(std::strerror(errno));
  struct stat st {};
  if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
    ::close(fd);
    return failed("it is not a regular file");
  }
  if (static_cast<std::size_t>(st.st_size) + text.size() > kMaxFileBytes) {
    ::close(fd);
    // Full: the oldest lines go, so the file keeps the latest events within its cap.
    std::string old, why;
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
  std::size_t done = 0;
  while (done < text.size()) {
    const ssize_t n = ::write(fd, text.data() + done, text.size() - done);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) {
      const int err = n < 0 ? errno : ENOSPC;
      ::close(fd);
      return failed(std::strerror(err));
    }
    done += static_cast<std::size_t>(n);
  }
  ::close(fd);
  return AnalyticsResult::Ok;
}

}  // namespace engine

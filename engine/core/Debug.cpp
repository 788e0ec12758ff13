#include "engine/core/Debug.h"

#include <cstdio>
#include <mutex>
#include <utility>
#include <vector>

namespace engine {
namespace {

struct SinkTable {
  std::mutex mutex;
  std::vector<std::pair<int, Debug::Sink>> sinks;
  int next = 1;
  bool echo = true;
};

SinkTable& Table() {
  static SinkTable table;
  return table;
}

}  // namespace

void Debug::Log(std::string_view line) {
  Write(LogLevel::Info, line);
}
void Debug::LogWarning(std::string_view line) {
  Write(LogLevel::Warning, line);
}
void Debug::LogError(std::string_view line) {
  Write(LogLevel::Error, line);
}

int Debug::AddSink(Sink sink) {
  auto& t = Table();
  std::lock_guard lock(t.mutex);
  t.sinks.emplace_back(t.next, std::move(sink));
  return t.next++;
}

void Debug::RemoveSink(int key) {
  auto& t = Table();
  std::lock_guard lock(t.mutex);
  std::erase_if(t.sinks, [key](const auto& s) { return s.first == key; });
}

void Debug::EchoToStderr(bool on) {
  auto& t = Table();
  std::lock_guard lock(t.mutex);
  t.echo = on;
}

void Debug::Write(LogLevel level, std::string_view line) {
  auto& t = Table();
  // Copy the sinks so that a sink may log or remove itself without deadlock.
  std::vector<Sink> sinks;
  bool echo;
  {
    std::lock_guard lock(t.mutex);
    echo = t.echo;
    sinks.reserve(t.sinks.size());
    for (auto& s : t.sinks) sinks.push_back(s.second);
  }
  if (echo) {
    const char* prefix = level == LogLevel::Error     ? "error: "
                         : level == LogLevel::Warning ? "warning: "
                                                      : "";
    std::fprintf(stderr, "%s%.*s\n", prefix, static_cast<int>(line.size()), line.data());
  }
  for (auto& s : sinks) s(level, line);
}

}  // namespace engine

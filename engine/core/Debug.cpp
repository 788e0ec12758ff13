/*
 * Turns each log call into one escaped line and hands it to stderr and the registered sinks. The
 * three level functions all go through Write, which reads the shared table under its mutex but
 * prints and calls sinks after releasing it. Sinks can therefore run concurrently when several
 * threads log.
 */
#include "engine/core/Debug.h"

#include <algorithm>
#include <cstdio>
#include <mutex>
#include <string>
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

// Built on first use, so logging already works during static initialization.
SinkTable& Table() {
  static SinkTable table;
  return table;
}

// One call, one line: control characters from outside data (a file name, a
// command-line value) are written escaped, so they cannot forge a second line.
std::string_view OneLine(std::string_view line, std::string& buffer) {
  // The cast keeps UTF-8 bytes from 0x80 up from counting as negative, so they pass unescaped.
  auto control = [](char c) {
    return (static_cast<unsigned char>(c) < 0x20 && c != '\t') || c == 0x7f;
  };
  // The result views either the input or buffer, so both must outlive it.
  if (std::none_of(line.begin(), line.end(), control)) return line;
  static const char* hex = "0123456789abcdef";
  buffer.clear();
  for (char c : line) {
    if (c == '\n') {
      buffer += "\\n";
    } else if (c == '\r') {
      buffer += "\\r";
    } else if (control(c)) {
      // Byte 0x1b has high digit 1 and low digit b, giving \x1b.
      buffer += "\\x";
      buffer += hex[(static_cast<unsigned char>(c) >> 4) & 0xf];
      buffer += hex[static_cast<unsigned char>(c) & 0xf];
    } else {
      buffer += c;
    }
  }
  return buffer;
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

// An unknown key does nothing. A Write that has already copied the list may still call the removed
// sink.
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

void Debug::Write(LogLevel level, std::string_view text) {
  std::string buffer;
  const std::string_view line = OneLine(text, buffer);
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
  // An exception from a sink reaches the caller and skips the sinks after it.
  for (auto& s : sinks) s(level, line);
}

}  // namespace engine

#pragma once
// Log lines. Every line goes to each sink in the order the sinks were added;
// the engine adds stderr, the log file under the data folder, and the test
// world a capture. Lines are plain text; the level tells errors apart. One
// call is one line: control characters in it are written escaped ("\n").
#include <functional>
#include <string>
#include <string_view>

namespace engine {

enum class LogLevel { Info, Warning, Error };

class Debug {
 public:
  using Sink = std::function<void(LogLevel, std::string_view)>;

  static void Log(std::string_view line);
  static void LogWarning(std::string_view line);
  static void LogError(std::string_view line);

  /// Adds a sink; returns a key for RemoveSink. Thread-safe.
  static int AddSink(Sink sink);
  static void RemoveSink(int key);
  /// Whether lines also go to stderr (on by default, off in tests unless asked).
  static void EchoToStderr(bool on);

 private:
  static void Write(LogLevel level, std::string_view line);
};

}  // namespace engine

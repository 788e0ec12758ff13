#pragma once
// Analytics: custom events appended as JSON lines to "analytics.jsonl" in
// the persistent data folder. Nothing leaves the device. One line per event:
//   {"time": "2026-12-23T11:30:00Z", "event": "name", "data": {"key": value}}
// The file never grows past kMaxFileBytes: when an event would pass it, the
// oldest lines are dropped (down to half the cap, so this is rare).
#include <cstddef>
#include <map>
#include <nlohmann/json.hpp>
#include <string>

namespace engine {

enum class AnalyticsResult { Ok = 0, InvalidData = 1, NotInitialized = 2 };

class Analytics {
 public:
  static constexpr std::size_t kMaxFileBytes = 256u * 1024u;

  /// Appends one event. An empty name is InvalidData (nothing written); a
  /// file that cannot be written gives one error line and NotInitialized.
  static AnalyticsResult CustomEvent(const std::string& name,
                                     const std::map<std::string, nlohmann::json>& data = {});
  static std::string path();
};

}  // namespace engine

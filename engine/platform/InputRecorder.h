#pragma once
// InputRecorder: keeps every input event of a session with the frame that
// consumes it, and writes them as JSON (--record FILE.json):
//   {"version": 1, "screen": [w, h], "seed": 7, "events": [
//     {"frame": 12, "type": "touch", "finger": 0, "phase": "began", "x": 310.5, "y": 200},
//     {"frame": 14, "type": "mouseMove", "x": 1, "y": 2},
//     {"frame": 14, "type": "mouseButton", "button": 0, "down": true, "x": 1, "y": 2},
//     {"frame": 20, "type": "key", "key": 27, "down": true}]}
// Touch phases: "began", "moved", "stationary", "ended", "canceled"; keys are
// KeyCode numbers; "seed" (when known) is the random seed the session ran
// with. InputReplay reads the same format.
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "engine/core/Input.h"

namespace engine {

struct RecordedEvent {
  int frame = 0;
  InputState::Event event;
};

class InputRecorder {
 public:
  void Record(int frame, const InputState::Event& e) { events_.push_back({frame, e}); }
  const std::vector<RecordedEvent>& events() const { return events_; }
  /// The random seed the session runs with, written with the events.
  void seed(std::uint32_t s) { seed_ = s; }
  /// Writes the file (atomically: temporary file, then rename); false and
  /// one error line when it cannot be written.
  bool Save(const std::string& path, int screenWidth, int screenHeight) const;

  static std::string PhaseName(TouchPhase p);
  static bool PhaseFromName(const std::string& s, TouchPhase& out);

 private:
  std::vector<RecordedEvent> events_;
  std::optional<std::uint32_t> seed_;
};

}  // namespace engine

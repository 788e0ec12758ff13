#pragma once
// InputReplay: feeds a recorded session (InputRecorder's format) back into
// the engine through the same path as platform events: at the platform-events
// step of frame N it queues the events recorded for frame N. Added as an
// engine module (--replay FILE.json), headless or in a window.
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/platform/InputRecorder.h"

namespace engine {

class InputReplay : public EngineModule {
 public:
  /// The last frame an event may name (about 4.6 hours at 60 frames a second);
  /// a later one is reported and skipped, so a replayed run always ends.
  static constexpr int kMaxFrame = 1000000;
  /// The largest recording read (bytes).
  static constexpr std::size_t kMaxFileSize = 16u << 20;

  /// Reads a recording; false and one error line (file, event, what was
  /// expected) when it is not one or is too large. A bad event (or one past
  /// kMaxFrame) is skipped with its own line.
  bool Load(const std::string& path);
  bool LoadJson(const std::string& text, const std::string& source);

  void PollEvents() override;
  /// Also hands every replayed event to recorder (a replayed session recorded again).
  void recorder(InputRecorder* r) { recorder_ = r; }
  /// The screen size the session was recorded at (0 when the file does not say).
  int recordedWidth() const { return recordedWidth_; }
  int recordedHeight() const { return recordedHeight_; }
  /// The random seed the session was recorded with (none when the file does
  /// not say, or says it wrongly, with one line).
  std::optional<std::uint32_t> recordedSeed() const { return recordedSeed_; }
  bool finished() const { return next_ >= events_.size(); }
  /// The last frame that has an event (0 when empty).
  int lastFrame() const { return events_.empty() ? 0 : events_.back().frame; }
  const std::vector<RecordedEvent>& events() const { return events_; }

 private:
  std::vector<RecordedEvent> events_;
  std::size_t next_ = 0;
  InputRecorder* recorder_ = nullptr;
  int recordedWidth_ = 0, recordedHeight_ = 0;
  std::optional<std::uint32_t> recordedSeed_;
};

}  // namespace engine

/*
 * Checks a JSON recording, turns it into a list sorted by frame and plays that list into the
 * engine's input queue. Load reads the file and passes its text to LoadJson, which drops the
 * previous events and rewinds before it parses. PollEvents then moves next_ forward through the
 * list as frames pass, which works only because the list is in frame order.
 */
#include "engine/platform/InputReplay.h"

#include <algorithm>
#include <climits>
#include <cmath>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <sstream>

#include "engine/core/Debug.h"

namespace engine {

bool InputReplay::Load(const std::string& path) {
  std::error_code ec;
  if (!std::filesystem::is_regular_file(path, ec)) {
    Debug::LogError("Input replay '" + path + "': no such file");
    return false;
  }
  // Checked before reading: the parsed form takes many times the file's size.
  const auto size = std::filesystem::file_size(path, ec);
  if (!ec && size > kMaxFileSize) {
    Debug::LogError("Input replay '" + path + "': the file is too large (" + std::to_string(size) +
                    " bytes, at most " + std::to_string(kMaxFileSize) + ")");
    return false;
  }
  std::ifstream in(path, std::ios::binary);
  std::ostringstream s;
  s << in.rdbuf();
  // ec still holds the result of file_size, so a size that could not be read ends here. The length
  // is tested again because the file may have grown since the first check.
  if (ec || !in || s.str().size() > kMaxFileSize) {
    Debug::LogError("Input replay '" + path + "': the file cannot be read");
    return false;
  }
  return LoadJson(s.str(), path);
}

bool InputReplay::LoadJson(const std::string& text, const std::string& source) {
  events_.clear();
  next_ = 0;
  if (text.size() > kMaxFileSize) {
    Debug::LogError("Input replay '" + source + "': the recording is too large (" +
                    std::to_string(text.size()) + " bytes, at most " +
                    std::to_string(kMaxFileSize) + ")");
    return false;
  }
  // With exceptions turned off, a syntax error comes back as a discarded value, which the next
  // test catches along with an empty text.
  auto doc = nlohmann::json::parse(text, nullptr, false);
  if (doc.is_discarded() || !doc.is_object() || !doc.contains("events") ||
      !doc["events"].is_array()) {
    Debug::LogError("Input replay '" + source +
                    "' at /events: expected an object with an events list");
    return false;
  }
  recordedWidth_ = recordedHeight_ = 0;
  if (auto sc = doc.find("screen"); sc != doc.end() && sc->is_array() && sc->size() == 2 &&
                                    (*sc)[0].is_number_integer() && (*sc)[1].is_number_integer()) {
    // Each side is judged alone: [1280, -1] gives 1280 and 0, and 70000 also gives 0.
    auto side = [](const nlohmann::json& v) {
      return v.is_number_unsigned() && v.get<std::uint64_t>() <= 65535 ? v.get<int>() : 0;
    };
    recordedWidth_ = side((*sc)[0]);
    recordedHeight_ = side((*sc)[1]);
  }
  recordedSeed_.reset();
  if (auto sd = doc.find("seed"); sd != doc.end()) {
    if (sd->is_number_unsigned() && sd->get<std::uint64_t>() <= UINT32_MAX)
      recordedSeed_ = sd->get<std::uint32_t>();
    else
      Debug::LogError("Input replay '" + source +
                      "' at /seed: expected a whole number from 0 to 4294967295; the run is not "
                      "seeded from the recording");
  }
  auto& list = doc["events"];
  for (std::size_t i = 0; i < list.size(); ++i) {
    const auto& j = list[i];
    std::string where = "Input replay '" + source + "' at /events/" + std::to_string(i) + ": ";
    // A JSON number can exceed a float's range: 1e39 becomes infinity and is refused.
    auto num = [&](const char* k, float& out) {
      if (!j.contains(k) || !j[k].is_number()) return false;
      out = j[k].get<float>();
      return std::isfinite(out);
    };
    // The range is tested before narrowing, since get<int> would cut a larger value down silently.
    // Unsigned and signed values are compared in their own types; 2.0 is refused because it is
    // stored as a float.
    auto integer = [&](const char* k, int& out) {
      if (!j.contains(k) || !j[k].is_number_integer()) return false;
      if (j[k].is_number_unsigned()
              ? j[k].get<std::uint64_t>() > INT_MAX
              : j[k].get<std::int64_t>() < INT_MIN || j[k].get<std::int64_t>() > INT_MAX)
        return false;
      out = j[k].get<int>();
      return true;
    };
    RecordedEvent r;
    std::string type = j.is_object() && j.contains("type") && j["type"].is_string()
                           ? j["type"].get<std::string>()
                           : "";
    bool good = j.is_object() && integer("frame", r.frame) && r.frame >= 0;
    // Frame 1000001 gets this message, while 3000000000 has already failed in integer and gets the
    // general one below.
    if (good && r.frame > kMaxFrame) {
      Debug::LogError(where + "frame " + std::to_string(r.frame) + " is past the last frame (" +
                      std::to_string(kMaxFrame) + ")");
      continue;
    }
    auto& e = r.event;
    if (good && type == "touch") {
      e.kind = InputState::Event::TouchEv;
      std::string phase =
          j.contains("phase") && j["phase"].is_string() ? j["phase"].get<std::string>() : "";
      good = integer("finger", e.id) && InputRecorder::PhaseFromName(phase, e.phase) &&
             num("x", e.position.x) && num("y", e.position.y);
    } else if (good && type == "mouseMove") {
      e.kind = InputState::Event::MouseMove;
      good = num("x", e.position.x) && num("y", e.position.y);
    } else if (good && type == "mouseButton") {
      e.kind = InputState::Event::MouseButton;
      good = integer("button", e.id) && e.id >= 0 && e.id < 3 && j.contains("down") &&
             j["down"].is_boolean() && num("x", e.position.x) && num("y", e.position.y);
      // Read only after the type check, because get<bool> throws on any other type.
      if (good) e.down = j["down"].get<bool>();
    } else if (good && type == "key") {
      e.kind = InputState::Event::Key;
      good = integer("key", e.id) && j.contains("down") && j["down"].is_boolean();
      if (good) e.down = j["down"].get<bool>();
    } else {
      good = false;
    }
    if (!good) {
      Debug::LogError(where + "expected frame and a touch, mouseMove, mouseButton or key event");
      continue;
    }
    events_.push_back(r);
  }
  // Stable, so events of one frame keep their order in the file; a press and release in the same
  // frame must not swap.
  std::stable_sort(
      events_.begin(), events_.end(),
      [](const RecordedEvent& a, const RecordedEvent& b) { return a.frame < b.frame; });
  return true;
}

void InputReplay::PollEvents() {
  // The frame about to run is frameCount + 1 (time advances after this step).
  Engine& e = Engine::Current();
  const int frame = e.time().frameCount + 1;
  // Takes events at or before this frame, so one recorded for frame 0 is still delivered. With
  // events at frames 3, 3 and 5, the poll for frame 3 sends two and leaves next_ at the third.
  while (next_ < events_.size() && events_[next_].frame <= frame) {
    const auto& ev = events_[next_++].event;
    // Recorded under the frame that consumes the event now, which can be later than the frame in
    // the file.
    if (recorder_) recorder_->Record(frame, ev);
    e.input().Push(ev);
  }
}

}  // namespace engine

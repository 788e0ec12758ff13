#include "engine/platform/InputReplay.h"

#include <algorithm>
#include <fstream>
#include <nlohmann/json.hpp>
#include <sstream>

#include "engine/core/Debug.h"

namespace engine {

bool InputReplay::Load(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  if (!in) {
    Debug::LogError("Input replay '" + path + "': no such file");
    return false;
  }
  std::ostringstream s;
  s << in.rdbuf();
  return LoadJson(s.str(), path);
}

bool InputReplay::LoadJson(const std::string& text, const std::string& source) {
  events_.clear();
  next_ = 0;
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
    recordedWidth_ = (*sc)[0].get<int>();
    recordedHeight_ = (*sc)[1].get<int>();
  }
  auto& list = doc["events"];
  for (std::size_t i = 0; i < list.size(); ++i) {
    const auto& j = list[i];
    std::string where = "Input replay '" + source + "' at /events/" + std::to_string(i) + ": ";
    auto num = [&](const char* k, float& out) {
      if (!j.contains(k) || !j[k].is_number()) return false;
      out = j[k].get<float>();
      return std::isfinite(out);
    };
    auto integer = [&](const char* k, int& out) {
      if (!j.contains(k) || !j[k].is_number_integer()) return false;
      out = j[k].get<int>();
      return true;
    };
    RecordedEvent r;
    std::string type = j.is_object() && j.contains("type") && j["type"].is_string()
                           ? j["type"].get<std::string>()
                           : "";
    bool good = j.is_object() && integer("frame", r.frame) && r.frame >= 0;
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
  std::stable_sort(
      events_.begin(), events_.end(),
      [](const RecordedEvent& a, const RecordedEvent& b) { return a.frame < b.frame; });
  return true;
}

void InputReplay::PollEvents() {
  // The frame about to run is frameCount + 1 (time advances after this step).
  Engine& e = Engine::Current();
  const int frame = e.time().frameCount + 1;
  while (next_ < events_.size() && events_[next_].frame <= frame) {
    const auto& ev = events_[next_++].event;
    if (recorder_) recorder_->Record(frame, ev);
    e.input().Push(ev);
  }
}

}  // namespace engine

/*
 * Turns the events gathered in memory into one JSON document and puts it in place of the target
 * with a single rename. Each event becomes an object whose fields depend on its kind. The phase
 * names are mapped in both directions here, and InputReplay uses the reverse direction when it
 * loads a recording.
 */
#include "engine/platform/InputRecorder.h"

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>

#include "engine/core/Debug.h"

namespace engine {

std::string InputRecorder::PhaseName(TouchPhase p) {
  switch (p) {
    case TouchPhase::Began:
      return "began";
    case TouchPhase::Moved:
      return "moved";
    case TouchPhase::Stationary:
      return "stationary";
    case TouchPhase::Ended:
      return "ended";
    case TouchPhase::Canceled:
      return "canceled";
  }
  return "began";
}

// Compares against PhaseName, so the spellings live in one place; a new phase needs a case there
// and an entry in this list. The match is exact, and out keeps its value when nothing matches.
bool InputRecorder::PhaseFromName(const std::string& s, TouchPhase& out) {
  for (TouchPhase p : {TouchPhase::Began, TouchPhase::Moved, TouchPhase::Stationary,
                       TouchPhase::Ended, TouchPhase::Canceled})
    if (PhaseName(p) == s) {
      out = p;
      return true;
    }
  return false;
}

bool InputRecorder::Save(const std::string& path, int w, int h) const {
  nlohmann::json events = nlohmann::json::array();
  for (auto& r : events_) {
    const auto& e = r.event;
    nlohmann::json j{{"frame", r.frame}};
    switch (e.kind) {
      case InputState::Event::TouchEv:
        j["type"] = "touch";
        j["finger"] = e.id;
        j["phase"] = PhaseName(e.phase);
        j["x"] = e.position.x;
        j["y"] = e.position.y;
        break;
      case InputState::Event::MouseMove:
        j["type"] = "mouseMove";
        j["x"] = e.position.x;
        j["y"] = e.position.y;
        break;
      case InputState::Event::MouseButton:
        j["type"] = "mouseButton";
        j["button"] = e.id;
        j["down"] = e.down;
        j["x"] = e.position.x;
        j["y"] = e.position.y;
        break;
      case InputState::Event::Key:
        j["type"] = "key";
        j["key"] = e.id;
        j["down"] = e.down;
        break;
    }
    events.push_back(std::move(j));
  }
  nlohmann::json doc{{"version", 1}, {"screen", {w, h}}, {"events", std::move(events)}};
  if (seed_) doc["seed"] = *seed_;
  std::string tmp = path + ".tmp";
  {
    std::ofstream out(tmp, std::ios::binary | std::ios::trunc);
    out << doc.dump(1) << '\n';
    // Flushing brings a failed write, such as a full disk, into the stream's state before the test
    // below; leaving the block then closes the file before it is renamed.
    out.flush();
    if (!out) {
      Debug::LogError("Input recording could not be written to " + path);
      std::remove(tmp.c_str());
      return false;
    }
  }
  std::error_code ec;
  std::filesystem::rename(tmp, path, ec);
  if (ec) {
    Debug::LogError("Input recording could not be written to " + path + ": " + ec.message());
    return false;
  }
  return true;
}

}  // namespace engine

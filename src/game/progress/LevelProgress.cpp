#include "src/game/progress/LevelProgress.h"

#include <unistd.h>

#include <filesystem>
#include <map>

#include "engine/assets/ContentFile.h"
#include "engine/assets/TypeRegistry.h"
#include "engine/core/Debug.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/services/Application.h"
#include "engine/services/AtomicFile.h"
#include "engine/services/BackgroundWriter.h"
#include "engine/services/DataFile.h"
#include "src/game/colouring/ObjectColor.h"
#include "src/game/colouring/PartTouch.h"
#include "src/game/flow/CinematicCamera.h"

namespace Corvale::Fablewick {

namespace {
// A saved level is a few kilobytes; anything far larger is not ours.
constexpr std::uintmax_t kMaxFileSize = 1u << 20;
// A level has a few dozen objects; a file with more bad entries than this is
// not the child's work damaged here and there, and is kept aside whole.
constexpr std::size_t kMaxBadEntries = 8;

// Set from the command line before any engine runs: process-wide.
bool& EveryFrame() {
  static bool on = false;
  return on;
}

// Names from the scene root down: stable across runs, readable in the file.
std::string PathOf(const engine::Transform* t) {
  std::string path;
  for (; t; t = t->parent()) path = t->gameObject()->name() + (path.empty() ? "" : "/" + path);
  return path;
}

// The saved colours of parts, by index; a non-string entry is skipped.
void Paint(const std::vector<engine::Ref<PartTouch>>& parts, const engine::Json& colours) {
  for (std::size_t i = 0; i < parts.size() && i < colours.size(); ++i)
    if (parts[i] && colours[i].is_string()) parts[i]->SetColor(colours[i].get<std::string>());
}

engine::Json Colours(const std::vector<engine::Ref<PartTouch>>& parts) {
  engine::Json out = engine::Json::array();
  for (const auto& p : parts) out.push_back(p ? p->CurrentColor() : std::string());
  return out;
}

bool StringList(const engine::Json& j) {
  if (!j.is_array()) return false;
  for (const auto& e : j)
    if (!e.is_string()) return false;
  return true;
}
bool GoodEntry(const engine::Json& e) {
  return e.is_object() && e.contains("key") && e["key"].is_string() &&
         e.value("finished", engine::Json(false)).is_boolean() &&
         StringList(e.value("parts", engine::Json::array())) &&
         e.value("copies", engine::Json::array()).is_array();
}

std::size_t BadEntries(const engine::Json& list) {
  std::size_t bad = 0;
  for (const auto& e : list)
    if (!GoodEntry(e)) ++bad;
  return bad;
}
}  // namespace

void RegisterLevelProgressType() {
  engine::TypeRegistry::Instance()
      .Component<LevelProgress>("Corvale.Fablewick.LevelProgress")
      .Field("level", &LevelProgress::level)
      .Method("Save", &LevelProgress::Save);
}

void LevelProgress::SaveEveryFrame(bool on) {
  EveryFrame() = on;
}

std::string LevelProgress::PathFor(const std::string& name) {
  // The name comes from content: a plain file name, through the content path check.
  if (name.empty() || name.find('/') != std::string::npos || name[0] == '.' ||
      !engine::ContentFile::IsSafePath("progress/" + name + ".json"))
    return "";
  return engine::Application::persistentDataPath() + "/progress/" + name + ".json";
}

std::string LevelProgress::Level() const {
  if (!level.empty()) return level;
  engine::Scene* s = gameObject()->scene();
  return s ? s->name() : std::string();
}

void LevelProgress::OnStart() {
  path_ = PathFor(Level());
  if (path_.empty()) {
    engine::Debug::LogError("LevelProgress: the level name \"" + Level() +
                            "\" is not a plain file name; progress is not saved");
    enabled(false);
    return;
  }
  std::error_code ec;
  std::filesystem::create_directories(std::filesystem::path(path_).parent_path(), ec);
  Collect();
  Restore();
  Subscribe();
  if (EveryFrame() && engine::Application::isEditor())
    StartCoroutine(SaveEachFrame(engine::Ref<LevelProgress>(this)));
}

void LevelProgress::OnEnable() {
  engine::Application::keepScreenOn(true);
  if (collected_) Subscribe();
}

void LevelProgress::OnDisable() {
  engine::Application::keepScreenOn(false);
  Unsubscribe();
}

void LevelProgress::OnApplicationPause(bool paused) {
  // The writer is flushed by the app's lifecycle right after this.
  if (paused && collected_ && enabled()) Save();
}

void LevelProgress::OnApplicationQuit() {
  if (collected_ && enabled()) {
    Save();
    engine::BackgroundWriter::Flush();
  }
}

void LevelProgress::Collect() {
  objects_.clear();
  copies_.clear();
  std::map<std::string, int> seen;
  engine::Scene* scene = gameObject()->scene();
  for (ObjectColor* o : engine::FindObjectsOfType<ObjectColor>(true)) {
    if (o->gameObject()->scene() != scene) continue;
    if (!o->IsSpawn() && o->IdOrder() < 0) continue;  // never coloured
    std::string key = PathOf(o->transform());
    // Two objects of one name and place tell apart by their order in the scene.
    if (int n = ++seen[key]; n > 1) key += "#" + std::to_string(n);
    (o->IsSpawn() ? copies_ : objects_).push_back({engine::Ref<ObjectColor>(o), key});
  }
  collected_ = true;
}

void LevelProgress::Subscribe() {
  if (subscribed_) return;
  subscribed_ = true;
  engine::Ref<LevelProgress> self(this);
  PartTouch::FillSettled().Add(
      engine::Event<void(PartTouch*)>::Listener::Keyed(this, [self](PartTouch*) {
        if (self && self->enabled()) self->Save();
      }));
  ObjectColor::ObjectFinished().Add(
      engine::Event<void(ObjectColor*)>::Listener::Keyed(this, [self](ObjectColor*) {
        if (self && self->enabled()) self->Save();
      }));
}

void LevelProgress::Unsubscribe() {
  if (!subscribed_) return;
  subscribed_ = false;
  PartTouch::FillSettled().Remove(
      engine::Event<void(PartTouch*)>::Listener::Keyed(this, [](PartTouch*) {}));
  ObjectColor::ObjectFinished().Remove(
      engine::Event<void(ObjectColor*)>::Listener::Keyed(this, [](ObjectColor*) {}));
}

const std::string* LevelProgress::KeyOf(const ObjectColor* o) const {
  for (const auto& t : copies_)
    if (t.object.get() == o) return &t.key;
  return nullptr;
}

engine::Json LevelProgress::State() const {
  engine::Json objects = engine::Json::array();
  for (const auto& t : objects_) {
    ObjectColor* o = t.object.get();
    if (!o) continue;
    engine::Json copies = engine::Json::array();
    for (const auto& c : o->Spawns())
      if (const std::string* key = c ? KeyOf(c.get()) : nullptr)
        copies.push_back({{"key", *key}, {"parts", Colours(c->Touches())}});
    objects.push_back({{"key", t.key},
                       {"finished", o->Finished()},
                       {"parts", Colours(o->Touches())},
                       {"copies", std::move(copies)}});
  }
  return {{"format", kFormat},
          {"version", kVersion},
          {"level", Level()},
          {"frame", engine::Time::frameCount()},
          {"objects", std::move(objects)}};
}

void LevelProgress::Save() {
  if (path_.empty() || !collected_ || blocked_) return;
  // Names come from content: bytes that are not UTF-8 are replaced, not thrown.
  engine::BackgroundWriter::Write(
      path_, State().dump(-1, ' ', false, engine::Json::error_handler_t::replace) + "\n");
}

bool LevelProgress::Read(engine::Json& out) {
  std::string text, why;
  switch (engine::DataFile::Read(path_, kMaxFileSize, text, why)) {
    case engine::DataFile::Result::Absent:
      return false;  // a first visit
    case engine::DataFile::Result::Unreadable: {
      // Not ours to judge: the child's colours may be in it, so it is never replaced.
      blocked_ = true;
      const std::string folder = std::filesystem::path(path_).parent_path().string();
      if (::access(folder.c_str(), X_OK) != 0)
        why = "its folder " + folder + " cannot be searched: " + why;
      engine::Debug::LogError("LevelProgress: " + path_ + " cannot be read (" + why +
                              "); the level opens fresh and its progress is not saved over it");
      return false;
    }
    case engine::DataFile::Result::TooLarge:
      break;
    case engine::DataFile::Result::Read: {
      out = engine::Json::parse(text, nullptr, false);
      if (out.is_discarded())
        why = "it is not complete JSON";
      else if (!out.is_object() || out.value("format", engine::Json()) != kFormat)
        why = "it is not a progress file (/format)";
      else if (out.value("version", engine::Json()) != kVersion)
        why = "it has another version (/version)";
      else if (out.value("level", engine::Json()) != Level())
        why = "it belongs to another level (/level)";
      else if (!out.contains("objects") || !out["objects"].is_array())
        why = "it has no list of objects (/objects)";
      else if (const std::size_t bad = BadEntries(out["objects"]); bad > kMaxBadEntries)
        why = std::to_string(bad) + " of its " + std::to_string(out["objects"].size()) +
              " entries are bad (/objects)";
      break;
    }
  }
  if (why.empty()) return true;
  const std::string aside = engine::AtomicFile::KeepAside(path_);
  engine::Debug::LogError(
      "LevelProgress: " + path_ + " is unusable (" + why + "); " +
      (aside.empty() ? std::string("it could not be moved aside")
                     : "it was kept as " + std::filesystem::path(aside).filename().string()) +
      " and the level opens fresh");
  return false;
}

bool LevelProgress::Restore() {
  engine::Json file;
  if (!Read(file)) return false;

  // Saved entries by key; a bad entry is reported and left out.
  std::map<std::string, const engine::Json*> saved;
  const engine::Json& list = file["objects"];
  for (std::size_t i = 0; i < list.size(); ++i) {
    const engine::Json& e = list[i];
    const std::string at = path_ + "#/objects/" + std::to_string(i);
    if (!GoodEntry(e)) {
      engine::Debug::LogError("LevelProgress: " + at +
                              ": expected {key, finished, parts, copies}; skipped");
      continue;
    }
    saved[e["key"].get<std::string>()] = &e;
  }
  auto entryOf = [&](ObjectColor* o) -> const engine::Json* {
    for (const auto& t : objects_)
      if (t.object.get() == o) {
        auto it = saved.find(t.key);
        return it == saved.end() ? nullptr : it->second;
      }
    return nullptr;
  };

  // The colouring order: the current object, then the queue front first.
  std::vector<ObjectColor*> order;
  if (ObjectColor* c = ObjectColor::Current()) order.push_back(c);
  for (const auto& r : ObjectColor::Queue().list)
    if (r) order.push_back(r.get());
  if (order.empty()) return false;
  auto finishedIn = [&](ObjectColor* o) {
    const engine::Json* e = entryOf(o);
    return e && e->value("finished", false);
  };
  bool all = true;
  for (ObjectColor* o : order) all = all && finishedIn(o);
  if (all) {
    engine::Debug::Log("LevelProgress: " + Level() + " was finished; it opens as a new page");
    return false;
  }

  // The finished ones lead the order; one not finished ends the run, and what
  // comes after it is coloured but not finished (the flights follow the order).
  int finished = 0;
  std::size_t i = 0;
  for (; i < order.size() && finishedIn(order[i]); ++i) {
    ObjectColor* o = order[i];
    const engine::Json& e = *entryOf(o);
    Paint(o->Touches(), e.value("parts", engine::Json::array()));
    o->RestoreFinished();
    std::map<std::string, engine::Json> copies;
    for (const auto& c : e.value("copies", engine::Json::array()))
      if (c.is_object() && c.contains("key") && c["key"].is_string() &&
          StringList(c.value("parts", engine::Json::array())))
        copies[c["key"].get<std::string>()] = c.value("parts", engine::Json::array());
    const std::vector<engine::Ref<ObjectColor>> spawns = o->Spawns();
    for (const auto& s : spawns) {
      if (!s) continue;
      s->Spawn();  // alive as after the finish; then the variants it had
      if (const std::string* key = KeyOf(s.get()); key && copies.count(*key))
        Paint(s->Touches(), copies[*key]);
    }
    ++finished;
  }
  for (; i < order.size(); ++i)
    if (const engine::Json* e = entryOf(order[i]))
      Paint(order[i]->Touches(), e->value("parts", engine::Json::array()));
  if (!ObjectColor::Current())
    if (ObjectColor* next = ObjectColor::Queue().Pop()) next->Enable();

  // Each object is reached by a flight ending on a pose that is not a
  // waypoint: skip those of the finished objects, so the next flight goes to
  // the first unfinished one.
  auto& poses = CinematicCamera::Queue();
  for (int skipped = 0; skipped < finished && poses.Peek();)
    if (!poses.Pop()->IsWaypoint()) ++skipped;

  engine::Debug::Log("LevelProgress: " + Level() + " restored: " + std::to_string(finished) +
                     " of " + std::to_string(order.size()) + " objects finished, the next is " +
                     (ObjectColor::Current() ? ObjectColor::Current()->gameObject()->name()
                                             : std::string("none")));
  return true;
}

engine::FrameTask LevelProgress::SaveEachFrame(engine::Ref<LevelProgress> self) {
  for (;;) {
    if (!self) co_return;
    self->Save();
    co_yield engine::NextFrame{};
  }
}

}  // namespace Corvale::Fablewick

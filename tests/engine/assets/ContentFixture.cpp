/*
 * Backs the content tests with a shared log of lifecycle calls, the registration of the fixture
 * types and a temporary content folder. Registration ties the names used in content to members, so
 * it has to run before content naming those types is loaded. A ContentDir redirects the global
 * content path for as long as it lives, and its Write calls fill the folder that loaders then
 * read. The log is one list for the whole process, and nothing here clears it.
 */
#include "ContentFixture.h"

#include <atomic>
#include <fstream>
#include <random>

#include "engine/assets/TypeRegistry.h"
#include "engine/services/Application.h"

namespace fixture {

std::vector<std::string>& LifeLog() {
  static std::vector<std::string> log;
  return log;
}

void Spy::OnCreate() {
  LifeLog().push_back("OnCreate:" + gameObject()->name());
}
void Spy::OnEnable() {
  LifeLog().push_back("OnEnable:" + gameObject()->name());
}
void Spy::OnStart() {
  LifeLog().push_back("OnStart:" + gameObject()->name());
}

void RegisterFixtureTypes() {
  auto& reg = engine::TypeRegistry::Instance();
  // Content names a mood by its text. The values 0, 5 and 7 have gaps, so a mix-up of value and
  // position shows.
  reg.Enum<Mood>("Test.Mood",
                 {{"Calm", Mood::Calm}, {"Happy", Mood::Happy}, {"Sleepy", Mood::Sleepy}});
  reg.Record<Slot>("Test.Slot")
      .Field("index", &Slot::index)
      .Field("color", &Slot::color)
      .Field("targets", &Slot::targets);
  reg.Record<Palette>("Test.Palette")
      .Field("title", &Palette::title)
      .Field("slots", &Palette::slots)
      .Field("brush", &Palette::brush);
  // Fields are reached through member pointers, while scale and friends go through their getter
  // and setter; the scale setter also counts its calls in scaleSets.
  reg.Component<Spy>("Test.Spy")
      .Field("speed", &Spy::speed)
      .Field("count", &Spy::count)
      .Field("big", &Spy::big)
      .Field("flag", &Spy::flag)
      .Field("label", &Spy::label)
      .Field("v2", &Spy::v2)
      .Field("v3", &Spy::v3)
      .Field("v4", &Spy::v4)
      .Field("rot", &Spy::rot)
      .Field("color", &Spy::color)
      .Field("mood", &Spy::mood)
      .Field("numbers", &Spy::numbers)
      .Field("triple", &Spy::triple)
      .Field("pair", &Spy::pair)
      .Field("curve", &Spy::curve)
      .Field("dict", &Spy::dict)
      .Field("slot", &Spy::slot)
      .Field("slots", &Spy::slots)
      .Field("other", &Spy::other)
      .Field("peer", &Spy::peer)
      .Field("anchor", &Spy::anchor)
      .Field("text", &Spy::text)
      .Field("prefab", &Spy::prefab)
      .Field("palette", &Spy::palette)
      .Property("scale", &Spy::scale, &Spy::scale)
      .Property("friends", &Spy::friends, &Spy::friends)
      .Method("Ping", &Spy::Ping)
      .Method("SetCount", &Spy::SetCount)
      .Method("SetSpeed", &Spy::SetSpeed)
      .Method("SetFlag", &Spy::SetFlag)
      .Method("Say", &Spy::Say)
      .Method("Touch", &Spy::Touch)
      .Method("Boom", &Spy::Boom);
  reg.Component<Marker>("Test.Marker").Field("value", &Marker::value).Field("spy", &Marker::spy);
}

// The old path is saved in the initialiser list, before the body replaces it.
ContentDir::ContentDir() : previous_(engine::Application::contentPath()) {
  static std::atomic<int> counter{0};
  std::random_device rd;
  // The random number separates test processes running side by side, the counter separates folders
  // within one process.
  path_ = std::filesystem::temp_directory_path() /
          ("fablewick-content-" + std::to_string(rd()) + "-" + std::to_string(counter++));
  std::filesystem::create_directories(path_);
  engine::Application::contentPath(path_);
}

ContentDir::~ContentDir() {
  // Puts back the path found at construction, so nested folders must end in reverse order.
  engine::Application::contentPath(previous_);
  std::error_code ec;
  // The error_code overload keeps a failed removal from throwing out of the destructor.
  std::filesystem::remove_all(path_, ec);
}

void ContentDir::Write(const std::string& contentPath, const std::string& text) const {
  auto p = path_ / contentPath;
  std::filesystem::create_directories(p.parent_path());
  // Binary mode writes line breaks unchanged on every platform, and the temporary stream closes
  // the file at the end of the statement.
  std::ofstream(p, std::ios::binary) << text;
}

}  // namespace fixture

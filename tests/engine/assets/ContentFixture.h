#pragma once
// Types used by the content tests: a spy behaviour with a field of every
// authored kind and a method of every argument kind, a record, an enum, and a
// content folder in a temporary directory.
#include <array>
#include <filesystem>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "engine/assets/Json.h"
#include "engine/assets/Template.h"
#include "engine/assets/TextAsset.h"
#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/math/AnimationCurve.h"
#include "engine/math/Math.h"

namespace fixture {

enum class Mood { Calm = 0, Happy = 5, Sleepy = 7 };

struct Slot {
  int index = 0;
  engine::Color color;
  std::vector<engine::Ref<engine::GameObject>> targets;
};

struct Palette {
  std::string title;
  std::vector<Slot> slots;
  std::shared_ptr<engine::Template> brush;
};

/// Records lifecycle calls in order, across instances ("OnCreate:<object>").
std::vector<std::string>& LifeLog();

class Spy : public engine::Behaviour {
 public:
  float speed = 1;
  int count = 0;
  long long big = 0;
  bool flag = false;
  std::string label;
  engine::Vector2 v2{0};
  engine::Vector3 v3{0};
  engine::Vector4 v4{0};
  engine::Quaternion rot{1, 0, 0, 0};
  engine::Color color;
  Mood mood = Mood::Calm;
  std::vector<int> numbers;
  std::array<float, 3> triple{0, 0, 0};
  int pair[2] = {0, 0};
  engine::AnimationCurve curve;
  std::map<std::string, int> dict;
  Slot slot;
  std::vector<Slot> slots;
  engine::Ref<engine::GameObject> other;
  engine::Ref<Spy> peer;
  engine::Ref<engine::Transform> anchor;
  std::shared_ptr<engine::TextAsset> text;
  std::shared_ptr<engine::Template> prefab;
  std::shared_ptr<Palette> palette;

  float scale() const { return scale_; }
  void scale(float s) {
    scale_ = s;
    ++scaleSets;
  }
  int scaleSets = 0;
  const std::vector<engine::Ref<engine::GameObject>>& friends() const { return friends_; }
  void friends(std::vector<engine::Ref<engine::GameObject>> f) { friends_ = std::move(f); }

  std::vector<std::string> calls;
  void Ping() { calls.push_back("Ping"); }
  void SetCount(int c) { calls.push_back("SetCount " + std::to_string(c)); }
  void SetSpeed(float s) { calls.push_back("SetSpeed " + std::to_string(s)); }
  void SetFlag(bool b) { calls.push_back(std::string("SetFlag ") + (b ? "true" : "false")); }
  void Say(const std::string& s) { calls.push_back("Say " + s); }
  void Touch(engine::GameObject* g) { calls.push_back("Touch " + (g ? g->name() : "null")); }
  void Boom() { throw std::runtime_error("boom"); }

  void OnCreate() override;
  void OnEnable() override;
  void OnStart() override;

 private:
  float scale_ = 1;
  std::vector<engine::Ref<engine::GameObject>> friends_;
};

class Marker : public engine::Behaviour {
 public:
  int value = 0;
  engine::Ref<Spy> spy;
};

/// Registers Spy ("Test.Spy"), Marker ("Test.Marker"), Slot, Palette and Mood.
void RegisterFixtureTypes();

/// A content folder of its own, removed at the end; Write puts files in it.
class ContentDir {
 public:
  ContentDir();
  ~ContentDir();
  void Write(const std::string& contentPath, const std::string& text) const;
  void Write(const std::string& contentPath, const char* text) const {
    Write(contentPath, std::string(text));
  }
  void Write(const std::string& contentPath, const engine::Json& j) const {
    Write(contentPath, j.dump(1));
  }
  const std::filesystem::path& path() const { return path_; }

 private:
  std::filesystem::path path_;
  std::string previous_;
};

}  // namespace fixture

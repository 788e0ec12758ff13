/*
 * Keeps one process-wide table of animatable properties, filled with the Transform and GameObject
 * ones when it is first used. A lookup tries the exact name, then the prefix handlers, and stores
 * what a handler makes as an exact entry. The table owns the properties and callers keep plain
 * pointers to them, so an entry has to outlive the curves bound to it. One mutex guards both
 * registration and lookup; the accessors themselves run outside it.
 */
#include "engine/animation/AnimatedProperties.h"

#include <map>
#include <memory>
#include <mutex>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"

namespace engine {
namespace {

struct Prefix {
  std::string type, prefix;
  std::function<AnimatedProperty(std::string_view)> make;
};

struct Table {
  std::mutex mutex;
  // Node-based so that pointers handed out stay valid as entries are added.
  std::map<std::string, std::unique_ptr<AnimatedProperty>, std::less<>> exact;
  std::vector<Prefix> prefixes;
};

// The newline keeps the two parts apart: without it "ab" + "c" and "a" + "bc" would share a key.
std::string Key(std::string_view type, std::string_view property) {
  std::string k(type);
  k += '\n';
  k += property;
  return k;
}

// Unchecked cast: o must be the object that the same property's resolve returned.
Transform& AsTransform(Object& o) {
  return static_cast<Transform&>(o);
}

AnimatedProperty TransformVector(Vector3 (*get)(const Transform&),
                                 void (*set)(Transform&, const Vector3&)) {
  AnimatedProperty p;
  p.channels = 3;
  p.resolve = [](GameObject& go) -> Object* { return go.transform(); };
  p.get = [get](Object& o, float* v) {
    Vector3 x = get(AsTransform(o));
    v[0] = x.x, v[1] = x.y, v[2] = x.z;
  };
  p.set = [set](Object& o, const float* v) { set(AsTransform(o), Vector3(v[0], v[1], v[2])); };
  return p;
}

void AddBuiltIns(Table& t) {
  auto add = [&](const char* type, const char* name, AnimatedProperty p) {
    t.exact[Key(type, name)] = std::make_unique<AnimatedProperty>(std::move(p));
  };
  add("Transform", "localPosition",
      TransformVector([](const Transform& x) { return x.localPosition(); },
                      [](Transform& x, const Vector3& v) { x.localPosition(v); }));
  add("Transform", "localScale",
      TransformVector([](const Transform& x) { return x.localScale(); },
                      [](Transform& x, const Vector3& v) { x.localScale(v); }));
  add("Transform", "localEulerAngles",
      TransformVector([](const Transform& x) { return x.localEulerAngles(); },
                      [](Transform& x, const Vector3& v) { x.localEulerAngles(v); }));
  AnimatedProperty rot;
  rot.channels = 4;
  rot.resolve = [](GameObject& go) -> Object* { return go.transform(); };
  rot.get = [](Object& o, float* v) {
    Quaternion q = AsTransform(o).localRotation();
    v[0] = q.x, v[1] = q.y, v[2] = q.z, v[3] = q.w;
  };
  rot.set = [](Object& o, const float* v) {
    // The constructor takes w first, while the channels are ordered x, y, z, w. Channels are
    // interpolated one by one, which shortens the quaternion: halfway between (0, 0, 0, 1) and (0,
    // 0, 1, 0) its length is about 0.71. Hence the division by the length, with identity when it
    // is too close to zero to divide by.
    Quaternion q(v[3], v[0], v[1], v[2]);
    float len = glm::length(q);
    AsTransform(o).localRotation(len > 1e-6f ? q / len : Quaternion(1, 0, 0, 0));
  };
  add("Transform", "localRotation", std::move(rot));

  AnimatedProperty active;
  active.channels = 1;
  active.discrete = true;
  active.resolve = [](GameObject& go) -> Object* { return &go; };
  active.get = [](Object& o, float* v) {
    v[0] = static_cast<GameObject&>(o).activeSelf() ? 1.f : 0.f;
  };
  active.set = [](Object& o, const float* v) {
    auto& go = static_cast<GameObject&>(o);
    bool on = v[0] > 0.5f;
    // SetActive is called on a change only, not on each sampled frame.
    if (go.activeSelf() != on) go.SetActive(on);
  };
  add("GameObject", "active", std::move(active));
}

Table& GetTable() {
  // Allocated once and never deleted, so pointers into the table stay usable while other statics
  // are destroyed at exit.
  static Table* table = [] {
    auto* t = new Table;
    AddBuiltIns(*t);
    return t;
  }();
  return *table;
}

}  // namespace

void AnimatedProperties::Register(const std::string& type, const std::string& property,
                                  AnimatedProperty p) {
  Table& t = GetTable();
  std::lock_guard lock(t.mutex);
  // Registering a name again destroys the earlier property, so it must happen before a clip has
  // bound that name.
  t.exact[Key(type, property)] = std::make_unique<AnimatedProperty>(std::move(p));
}

void AnimatedProperties::RegisterPrefix(
    const std::string& type, const std::string& prefix,
    std::function<AnimatedProperty(std::string_view rest)> make) {
  Table& t = GetTable();
  std::lock_guard lock(t.mutex);
  // Handlers are tried in the order they were registered, and the first usable result wins.
  t.prefixes.push_back({type, prefix, std::move(make)});
}

const AnimatedProperty* AnimatedProperties::Find(std::string_view type, std::string_view property) {
  Table& t = GetTable();
  std::lock_guard lock(t.mutex);
  std::string key = Key(type, property);
  if (auto it = t.exact.find(key); it != t.exact.end()) return it->second.get();
  for (auto& p : t.prefixes) {
    if (p.type != type || !property.starts_with(p.prefix)) continue;
    // For the prefix "material." the name "material._Color" passes on "_Color". make runs with the
    // mutex held, so it must not call Find or a Register function.
    AnimatedProperty made = p.make(property.substr(p.prefix.size()));
    // Four is the limit because sampling reads into a buffer of four floats. A refused name is not
    // remembered, so the handlers are asked again next time.
    if (made.channels <= 0 || made.channels > 4 || !made.resolve || !made.get || !made.set)
      continue;
    // Remember it, so each name is made once.
    auto& slot = t.exact[key];
    slot = std::make_unique<AnimatedProperty>(std::move(made));
    return slot.get();
  }
  return nullptr;
}

}  // namespace engine

/*
 * Reads and writes the value types whose JSON has several accepted forms, and picks the object a
 * reference field ends up holding. Vectors, quaternions, curve keys and colour lists share
 * ReadFloats, which takes a list or an object with named members. Readers work on local copies and
 * assign the output at the end, so a failed read leaves the old value. Problems go to the reader
 * as error lines, and several can come from one value.
 */
#include "engine/assets/FieldCodec.h"

#include <cctype>

#include "engine/assets/TypeRegistry.h"
#include "engine/core/GameObject.h"

namespace engine {
namespace detail {

namespace {
// The common case without touching the reader's pointer; false when the value
// needs ReadFloat's checks and error line.
bool PlainFloat(JsonValue j, float& out) {
  if (!j.is_number()) return false;
  double d = j.get<double>();
  // The range is checked as a double, before the cast, because converting a value beyond float's
  // range is undefined.
  if (!std::isfinite(d) || std::fabs(d) > static_cast<double>(std::numeric_limits<float>::max()))
    return false;
  out = static_cast<float>(d);
  return true;
}

bool ReadFloat(JsonValue j, float& out, ContentReader& r) {
  if (!j.is_number()) {
    r.Error(std::string("expected a number, got ") + ContentReader::Describe(j));
    return false;
  }
  double d = j.get<double>();
  if (!std::isfinite(d) || std::fabs(d) > static_cast<double>(std::numeric_limits<float>::max())) {
    r.Error("number out of range");
    return false;
  }
  out = static_cast<float>(d);
  return true;
}
}  // namespace

bool ReadFloats(JsonValue j, float* out, int n, const char* const* keys, int minCount,
                ContentReader& r, const char* what) {
  // Starting from the caller's values lets optional members keep them: a colour [1, 0, 0] with
  // minCount 3 and n 4 leaves the fourth value as passed in. There is room for four, so n must not
  // exceed 4.
  float tmp[4] = {out[0], n > 1 ? out[1] : 0, n > 2 ? out[2] : 0, n > 3 ? out[3] : 0};
  bool ok = true;
  if (j.is_array()) {
    // This check also keeps the index into tmp within bounds in the loop below.
    if (static_cast<int>(j.size()) < minCount || static_cast<int>(j.size()) > n) {
      r.Error(std::string("expected ") + what + ", got a list of " + std::to_string(j.size()));
      return false;
    }
    std::size_t i = 0;
    for (JsonValue e : j.elements()) {
      if (!PlainFloat(e, tmp[i])) {
        auto s = r.Enter(i);
        // ReadFloat stands before ok so that later elements are still checked and reported after a
        // failure.
        ok = ReadFloat(e, tmp[i], r) && ok;
      }
      ++i;
    }
  } else if (j.is_object()) {
    for (int i = 0; i < n; ++i) {
      auto it = j.find(keys[i]);
      if (!it) {
        // Members from minCount onward are optional; the ones before it must be present.
        if (i < minCount) {
          r.Error(std::string("expected ") + what + ", \"" + keys[i] + "\" is missing");
          ok = false;
        }
        continue;
      }
      auto s = r.Enter(keys[i]);
      ok = ReadFloat(*it, tmp[i], r) && ok;
    }
    // A misspelt optional member would otherwise go unnoticed, so an unknown name fails the whole
    // read.
    for (const auto& m : j.items()) {
      bool known = false;
      for (int i = 0; i < n; ++i) known = known || m.key() == keys[i];
      if (!known) {
        r.ErrorAt(m.key(), std::string("unknown member of ") + what);
        ok = false;
      }
    }
  } else {
    r.Error(std::string("expected ") + what + ", got " + ContentReader::Describe(j));
    return false;
  }
  if (!ok) return false;
  for (int i = 0; i < n; ++i) out[i] = tmp[i];
  return true;
}

Object* ResolveRefTarget(Object* o, const std::string& componentType, bool wantsGameObject,
                         void* (*tryCast)(Object*), ContentReader& r) {
  auto* go = dynamic_cast<GameObject*>(o);
  auto* comp = dynamic_cast<Component*>(o);
  // A field holding a game object accepts a component as well and takes its owner; the component
  // type name is not looked at.
  if (wantsGameObject) {
    if (comp) return comp->gameObject();
    return go;
  }
  const TypeInfo* type = nullptr;
  if (!componentType.empty()) {
    type = TypeRegistry::Instance().Find(componentType);
    if (!type || !type->isComponent()) {
      r.Error("no component type named " + componentType);
      return nullptr;
    }
  }
  if (comp) {
    if ((!type || type->IsInstance(*comp)) && tryCast(comp)) return comp;
  } else if (go) {
    // The first component in list order that fits both the named type and the field's own type
    // wins. RefTo in the writer relies on this order.
    for (auto& c : go->components())
      if ((!type || type->IsInstance(*c)) && tryCast(c.get())) return c.get();
  }
  r.Error("\"" +
          (go     ? go->name()
           : comp ? comp->gameObject()->name()
                  : std::string("?")) +
          "\" has no component" + (componentType.empty() ? "" : " " + componentType) +
          " of the field's type");
  return nullptr;
}

}  // namespace detail

bool FieldCodec<Quaternion>::Read(JsonValue j, Quaternion& out, ContentReader& r) {
  static const char* const keys[] = {"x", "y", "z", "w"};
  // The "euler" form must stand alone, so it cannot be mixed with x, y, z or w members.
  if (j.is_object() && j.contains("euler")) {
    if (j.size() != 1) {
      r.Error("expected {\"euler\": [x, y, z]} alone");
      return false;
    }
    Vector3 e{0};
    auto s = r.Enter("euler");
    if (!FieldCodec<Vector3>::Read(j["euler"], e, r)) return false;
    out = Euler(e);
    return true;
  }
  // The list length selects the meaning: three numbers are Euler degrees, four are a quaternion.
  if (j.is_array() && j.size() == 3) {
    float e[3] = {0, 0, 0};
    if (!detail::ReadFloats(j, e, 3, keys, 3, r, "Euler degrees [x, y, z]")) return false;
    out = Euler(Vector3(e[0], e[1], e[2]));
    return true;
  }
  float q[4] = {0, 0, 0, 1};
  if (!detail::ReadFloats(j, q, 4, keys, 4, r,
                          "Euler degrees [x, y, z] or a quaternion [x, y, z, w]"))
    return false;
  // The constructor takes w first, while the JSON order is x, y, z, w.
  Quaternion v(q[3], q[0], q[1], q[2]);
  float len = glm::length(v);
  // Written as a negated comparison so that NaN fails too. The finite check catches a length that
  // overflowed, which would turn the division below into zeros.
  if (!(len > 1e-6f) || !std::isfinite(len)) {
    r.Error("a rotation quaternion must not be zero");
    return false;
  }
  // Authored values need not have unit length: [0, 0, 0, 2] has length 2 and becomes [0, 0, 0, 1].
  out = v / len;
  return true;
}

Json FieldCodec<Quaternion>::Write(const Quaternion& q, ContentWriter&) {
  // All four numbers are needed, as a list of three would be read back as Euler angles.
  return Json::array({q.x, q.y, q.z, q.w});
}

bool FieldCodec<AnimationCurve>::Read(JsonValue j, AnimationCurve& out, ContentReader& r) {
  static const char* const keys[] = {"time", "value", "inTangent", "outTangent"};
  if (!j.is_array()) {
    r.Error(std::string("expected a list of curve keys, got ") + ContentReader::Describe(j));
    return false;
  }
  std::vector<Keyframe> frames;
  bool ok = true;
  std::size_t i = 0;
  for (JsonValue e : j.elements()) {
    auto s = r.Enter(i++);
    float k[4] = {0, 0, 0, 0};
    // Time and value are required; tangents left out become 0.
    if (!detail::ReadFloats(e, k, 4, keys, 2, r, "a key {\"time\", \"value\"} or [time, value]")) {
      ok = false;
      // Going on after a bad key reports the other bad keys in the same pass, though the curve is
      // then rejected as a whole.
      continue;
    }
    frames.push_back({k[0], k[1], k[2], k[3]});
  }
  if (!ok) return false;
  out = AnimationCurve(std::move(frames));
  return true;
}

Json FieldCodec<AnimationCurve>::Write(const AnimationCurve& c, ContentWriter&) {
  Json a = Json::array();
  for (const Keyframe& k : c.keys())
    a.push_back({{"time", k.time},
                 {"value", k.value},
                 {"inTangent", k.inTangent},
                 {"outTangent", k.outTangent}});
  return a;
}

bool FieldCodec<Color>::Read(JsonValue j, Color& out, ContentReader& r) {
  static const char* const keys[] = {"r", "g", "b", "a"};
  if (j.is_string()) {
    const std::string s = j.get<std::string>();
    // Alpha starts at 255, so "#RRGGBB" is opaque.
    unsigned v[4] = {0, 0, 0, 255};
    bool ok = (s.size() == 7 || s.size() == 9) && s[0] == '#';
    // Checking each digit first means stoul below cannot throw on bad text.
    for (std::size_t i = 1; ok && i < s.size(); ++i)
      ok = std::isxdigit(static_cast<unsigned char>(s[i]));
    if (!ok) {
      r.Error("expected a colour \"#RRGGBB\" or \"#RRGGBBAA\", got \"" + s + "\"");
      return false;
    }
    // Each pair of digits is one channel: "#FF8000" gives 255, 128, 0 and so about 1, 0.502, 0
    // with alpha 1.
    for (std::size_t i = 0; i < (s.size() - 1) / 2; ++i)
      v[i] = static_cast<unsigned>(std::stoul(s.substr(1 + 2 * i, 2), nullptr, 16));
    out = Color(v[0] / 255.0f, v[1] / 255.0f, v[2] / 255.0f, v[3] / 255.0f);
    return true;
  }
  // Alpha starts at 1 and not at the old value, so a colour without it is opaque whatever the
  // field held before.
  float c[4] = {out.r, out.g, out.b, 1};
  if (!detail::ReadFloats(j, c, 4, keys, 3, r, "a colour [r, g, b, a]")) return false;
  out = Color(c[0], c[1], c[2], c[3]);
  return true;
}

Json FieldCodec<Color>::Write(const Color& c, ContentWriter&) {
  // Floats keep precision that two hex digits per channel would round away.
  return Json::array({c.r, c.g, c.b, c.a});
}

}  // namespace engine

#pragma once
// FieldCodec<V>: how a value of type V is read from and written to content
// JSON. Built in:
//   bool, integers, float/double        true / 3 / 0.5 (range-checked)
//   enumerations                        "Name" (registered with TypeRegistry::Enum) or a number
//   std::string                         "text"
//   Vector2/3/4                         [x, y, z] or {"x":..,"y":..,"z":..}
//   Quaternion                          [pitch, yaw, roll] Euler degrees, [x, y, z, w],
//                                       or {"x":..,"y":..,"z":..,"w":..}
//   Color                               [r, g, b(, a)], "#RRGGBB(AA)" or
//   {"r":..,"g":..,"b":..,"a":..} std::vector<E>, std::array<E, N>    [ ... ] std::map<std::string,
//   E>            { "key": ..., ... } Ref<T> (objects, components)        {"ref": "id"} or {"ref":
//   "id", "component": "Type"},
//                                       a template's content path (its root), or null
//   std::shared_ptr<T> (assets)         "content/path" resolved once and shared, or null
//   registered record types             { "field": ..., ... }
// Another subsystem adds a value type by specialising FieldCodec<V> with
// static bool Read(JsonValue, V&, ContentReader&) and static Json Write(const V&,
// ContentWriter&).
//
// Read reports every problem on the reader (one line each) and returns false;
// the value keeps what it had. Values are read in place so that a Ref inside
// keeps its address until references are resolved.
#include <array>
#include <cmath>
#include <limits>
#include <map>
#include <memory>
#include <string>
#include <type_traits>
#include <typeindex>
#include <vector>

#include "engine/assets/ContentReader.h"
#include "engine/assets/ContentWriter.h"
#include "engine/assets/Json.h"
#include "engine/assets/JsonValue.h"
#include "engine/assets/TypeInfo.h"
#include "engine/core/Object.h"
#include "engine/math/AnimationCurve.h"
#include "engine/math/Math.h"

namespace engine {

class GameObject;

namespace detail {
const TypeInfo* FindRegisteredType(std::type_index t);
const EnumInfo* FindRegisteredEnum(std::type_index t);
/// Loads the asset at content path as type t through the current asset database.
std::shared_ptr<void> LoadAssetForField(ContentReader& r, const std::string& path,
                                        std::type_index t);
/// The root object of the template at path (kept alive by the asset cache), or null.
Object* TemplateRootForField(ContentReader& r, const std::string& path);
/// Picks what a Ref field points at: the object itself, or a component of it
/// (optionally of the named registered type) that tryCast accepts.
Object* ResolveRefTarget(Object* o, const std::string& componentType, bool wantsGameObject,
                         void* (*tryCast)(Object*), ContentReader& r);
bool ReadFloats(JsonValue j, float* out, int n, const char* const* keys, int minCount,
                ContentReader& r, const char* what);
std::string TypeDisplayName(std::type_index t);
template <class T>
struct IsRef : std::false_type {};
template <class T>
struct IsRef<Ref<T>> : std::true_type {};
}  // namespace detail

template <class V, class Enable = void>
struct FieldCodec {
  static bool Read(JsonValue j, V& out, ContentReader& r) {
    if constexpr (std::is_same_v<V, bool>) {
      if (!j.is_boolean()) return Expected(j, r, "true or false");
      out = j.get<bool>();
      return true;
    } else if constexpr (std::is_integral_v<V>) {
      return ReadInteger(j, out, r);
    } else if constexpr (std::is_floating_point_v<V>) {
      if (!j.is_number()) return Expected(j, r, "a number");
      double d = j.get<double>();
      if (!std::isfinite(d) || std::fabs(d) > static_cast<double>(std::numeric_limits<V>::max()))
        return Fail(r, "number out of range");
      out = static_cast<V>(d);
      return true;
    } else if constexpr (std::is_enum_v<V>) {
      using U = std::underlying_type_t<V>;
      const EnumInfo* info = detail::FindRegisteredEnum(typeid(V));
      if (j.is_string()) {
        const long long* v = info ? info->Find(j.str()) : nullptr;
        if (!v)
          return Fail(r, "expected one of " + (info ? info->Names() : std::string("(no names)")) +
                             ", got \"" + j.get<std::string>() + "\"");
        out = static_cast<V>(static_cast<U>(*v));
        return true;
      }
      U u{};
      if (!j.is_number()) return Expected(j, r, "an enumeration name or number");
      if (!ReadInteger(j, u, r)) return false;
      out = static_cast<V>(u);
      return true;
    } else if constexpr (std::is_class_v<V>) {
      const TypeInfo* info = detail::FindRegisteredType(typeid(V));
      if (!info)
        return Fail(r, "type " + detail::TypeDisplayName(typeid(V)) + " is not registered");
      if (!j.is_object()) return Expected(j, r, "an object of " + info->name());
      int before = r.errorCount();
      info->ReadFields(&out, j, r);
      return r.errorCount() == before;
    } else {
      static_assert(sizeof(V) == 0, "no FieldCodec for this field type");
    }
  }

  static Json Write(const V& v, ContentWriter& w) {
    if constexpr (std::is_same_v<V, bool> || std::is_arithmetic_v<V>) {
      return v;
    } else if constexpr (std::is_enum_v<V>) {
      auto n = static_cast<long long>(v);
      const EnumInfo* info = detail::FindRegisteredEnum(typeid(V));
      if (const std::string* name = info ? info->NameOf(n) : nullptr) return *name;
      return n;
    } else {
      const TypeInfo* info = detail::FindRegisteredType(typeid(V));
      return info ? info->WriteFields(&v, w) : Json();
    }
  }

  static bool Expected(JsonValue j, ContentReader& r, const std::string& what) {
    r.Error("expected " + what + ", got " + ContentReader::Describe(j));
    return false;
  }
  static bool Fail(ContentReader& r, const std::string& what) {
    r.Error(what);
    return false;
  }
  template <class I>
  static bool ReadInteger(JsonValue j, I& out, ContentReader& r) {
    if (j.is_number_unsigned()) {
      auto u = j.get<unsigned long long>();
      if (u > static_cast<unsigned long long>(std::numeric_limits<I>::max()))
        return Fail(r, "integer out of range");
      out = static_cast<I>(u);
      return true;
    }
    if (j.is_number_integer()) {
      auto s = j.get<long long>();
      if (s < static_cast<long long>(std::numeric_limits<I>::min()) ||
          (s > 0 && static_cast<unsigned long long>(s) >
                        static_cast<unsigned long long>(std::numeric_limits<I>::max())))
        return Fail(r, "integer out of range");
      out = static_cast<I>(s);
      return true;
    }
    if (j.is_number_float()) {
      double d = j.get<double>();
      if (!std::isfinite(d) || d != std::floor(d)) return Expected(j, r, "an integer");
      // Bounds as exact powers of two: (double)max may round up to one past the range.
      const double hi = std::ldexp(1.0, std::numeric_limits<I>::digits);
      const double lo = std::is_signed_v<I> ? -hi : 0.0;
      if (!(d >= lo && d < hi)) return Fail(r, "integer out of range");
      out = static_cast<I>(d);
      return true;
    }
    return Expected(j, r, "an integer");
  }
};

template <>
struct FieldCodec<std::string> {
  static bool Read(JsonValue j, std::string& out, ContentReader& r) {
    if (!j.is_string()) {
      r.Error(std::string("expected a string, got ") + ContentReader::Describe(j));
      return false;
    }
    out = j.get<std::string>();
    return true;
  }
  static Json Write(const std::string& v, ContentWriter&) { return v; }
};

template <int N>
struct FieldCodec<glm::vec<N, float, glm::defaultp>> {
  using V = glm::vec<N, float, glm::defaultp>;
  static bool Read(JsonValue j, V& out, ContentReader& r) {
    static const char* const keys[] = {"x", "y", "z", "w"};
    static const char* const what[] = {"", "", "a vector [x, y]", "a vector [x, y, z]",
                                       "a vector [x, y, z, w]"};
    float f[4] = {out[0], N > 1 ? out[1] : 0, N > 2 ? out[2] : 0, N > 3 ? out[3] : 0};
    if (!detail::ReadFloats(j, f, N, keys, N, r, what[N])) return false;
    for (int i = 0; i < N; ++i) out[i] = f[i];
    return true;
  }
  static Json Write(const V& v, ContentWriter&) {
    Json a = Json::array();
    for (int i = 0; i < N; ++i) a.push_back(v[i]);
    return a;
  }
};

template <>
struct FieldCodec<Quaternion> {
  static bool Read(JsonValue j, Quaternion& out, ContentReader& r);
  static Json Write(const Quaternion& q, ContentWriter&);
};

template <>
struct FieldCodec<AnimationCurve> {
  static bool Read(JsonValue j, AnimationCurve& out, ContentReader& r);
  static Json Write(const AnimationCurve& c, ContentWriter&);
};

template <>
struct FieldCodec<Color> {
  static bool Read(JsonValue j, Color& out, ContentReader& r);
  static Json Write(const Color& c, ContentWriter&);
};

template <class E, class A>
struct FieldCodec<std::vector<E, A>> {
  static bool Read(JsonValue j, std::vector<E, A>& out, ContentReader& r) {
    if (!j.is_array()) {
      r.Error(std::string("expected a list, got ") + ContentReader::Describe(j));
      return false;
    }
    int before = r.errorCount();
    out.clear();
    out.resize(j.size());
    // In place: Refs inside keep their addresses until they are resolved.
    std::size_t i = 0;
    for (JsonValue e : j.elements()) {
      auto s = r.Enter(i);
      if constexpr (std::is_same_v<E, bool>) {
        bool b = false;
        if (FieldCodec<bool>::Read(e, b, r)) out[i] = b;
      } else {
        FieldCodec<E>::Read(e, out[i], r);
      }
      ++i;
    }
    return r.errorCount() == before;
  }
  static Json Write(const std::vector<E, A>& v, ContentWriter& w) {
    Json a = Json::array();
    for (const auto& e : v) a.push_back(FieldCodec<E>::Write(e, w));
    return a;
  }
};

template <class E, std::size_t N>
struct FieldCodec<std::array<E, N>> {
  static bool Read(JsonValue j, std::array<E, N>& out, ContentReader& r) {
    if (!j.is_array() || j.size() != N) {
      r.Error("expected a list of " + std::to_string(N) + ", got " +
              (j.is_array() ? "a list of " + std::to_string(j.size())
                            : std::string(ContentReader::Describe(j))));
      return false;
    }
    int before = r.errorCount();
    std::size_t i = 0;
    for (JsonValue e : j.elements()) {
      auto s = r.Enter(i);
      FieldCodec<E>::Read(e, out[i], r);
      ++i;
    }
    return r.errorCount() == before;
  }
  static Json Write(const std::array<E, N>& v, ContentWriter& w) {
    Json a = Json::array();
    for (const auto& e : v) a.push_back(FieldCodec<E>::Write(e, w));
    return a;
  }
};

template <class E, std::size_t N>
struct FieldCodec<E[N]> {
  static bool Read(JsonValue j, E (&out)[N], ContentReader& r) {
    if (!j.is_array() || j.size() != N) {
      r.Error("expected a list of " + std::to_string(N) + ", got " +
              (j.is_array() ? "a list of " + std::to_string(j.size())
                            : std::string(ContentReader::Describe(j))));
      return false;
    }
    int before = r.errorCount();
    std::size_t i = 0;
    for (JsonValue e : j.elements()) {
      auto s = r.Enter(i);
      FieldCodec<E>::Read(e, out[i], r);
      ++i;
    }
    return r.errorCount() == before;
  }
  static Json Write(const E (&v)[N], ContentWriter& w) {
    Json a = Json::array();
    for (const auto& e : v) a.push_back(FieldCodec<E>::Write(e, w));
    return a;
  }
};

template <class E, class C, class A>
struct FieldCodec<std::map<std::string, E, C, A>> {
  using M = std::map<std::string, E, C, A>;
  static bool Read(JsonValue j, M& out, ContentReader& r) {
    if (!j.is_object()) {
      r.Error(std::string("expected an object, got ") + ContentReader::Describe(j));
      return false;
    }
    int before = r.errorCount();
    out.clear();
    for (const auto& m : j.items()) {
      auto s = r.Enter(m.key());
      // Map nodes never move, so the value is read where it stays.
      FieldCodec<E>::Read(m.value(), out[std::string(m.key())], r);
    }
    return r.errorCount() == before;
  }
  static Json Write(const M& m, ContentWriter& w) {
    Json o = Json::object();
    for (const auto& [k, v] : m) o[k] = FieldCodec<E>::Write(v, w);
    return o;
  }
};

template <class T>
struct FieldCodec<Ref<T>> {
  static bool Read(JsonValue j, Ref<T>& out, ContentReader& r) {
    if (j.is_null()) {
      out = nullptr;
      return true;
    }
    if (j.is_string()) {
      // A template by content path: the reference is the template's root.
      Object* root = detail::TemplateRootForField(r, j.get<std::string>());
      if (!root) return false;
      Object* t = detail::ResolveRefTarget(root, {}, std::is_same_v<T, GameObject>, &Cast, r);
      out = t ? Ref<T>(static_cast<T*>(Cast(t))) : Ref<T>();
      return t != nullptr;
    }
    auto ref = j.find("ref");
    if (!ref || !ref->is_string()) {
      r.Error(std::string("expected {\"ref\": \"id\"}, a template path or null, got ") +
              ContentReader::Describe(j));
      return false;
    }
    std::string component;
    if (auto c = j.find("component")) {
      if (!c->is_string()) {
        auto s = r.Enter("component");
        r.Error(std::string("expected a type name, got ") + ContentReader::Describe(*c));
        return false;
      }
      component = c->get<std::string>();
    }
    out = nullptr;
    Ref<T>* target = &out;
    r.DeferRef(ref->get<std::string>(), [target, component](Object* o, ContentReader& rr) {
      if (!o) return;
      Object* t = detail::ResolveRefTarget(o, component, std::is_same_v<T, GameObject>, &Cast, rr);
      if (t) *target = Ref<T>(static_cast<T*>(Cast(t)));
    });
    return true;
  }
  static Json Write(const Ref<T>& v, ContentWriter& w) { return w.RefTo(v.object()); }

  static void* Cast(Object* o) { return static_cast<void*>(dynamic_cast<T*>(o)); }
};

template <class T>
struct FieldCodec<std::shared_ptr<T>> {
  static bool Read(JsonValue j, std::shared_ptr<T>& out, ContentReader& r) {
    if (j.is_null()) {
      out.reset();
      return true;
    }
    if (!j.is_string()) {
      r.Error(std::string("expected a content path or null, got ") + ContentReader::Describe(j));
      return false;
    }
    auto p = detail::LoadAssetForField(r, j.get<std::string>(), typeid(T));
    if (!p) return false;
    out = std::static_pointer_cast<T>(p);
    return true;
  }
  static Json Write(const std::shared_ptr<T>& v, ContentWriter& w) {
    return v ? w.AssetPath(v.get()) : Json();
  }
};

/// An optional key of an object read through its codec: false when absent (out
/// untouched) or wrongly typed (one error line at its pointer).
template <class V>
bool ReadOptional(JsonValue object, const char* key, V& out, ContentReader& r) {
  auto v = object.find(key);
  if (!v) return false;
  auto scope = r.Enter(key);
  return FieldCodec<V>::Read(*v, out, r);
}

}  // namespace engine

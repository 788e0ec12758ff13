#pragma once
// TypeRegistry: every component and record type that content can name, with
// its authored fields and callable methods. One registry per process; each
// folder registers its types once at startup (registering a name again
// replaces its definition, so test worlds may register freely).
//
//   auto& reg = engine::TypeRegistry::Instance();
//   reg.Component<Painter>("Corvale.Fablewick.Painter")
//       .Field("selectedColor", &Painter::selectedColor)
//       .Field("brush", &Painter::brush)              // Ref<T>, shared_ptr<Asset>, records,
//       lists... .Property("speed", &Painter::speed, &Painter::speed)  // speed() / speed(v)
//       .Method("ChangeColor", &Painter::ChangeColor);        // (), (int|float|bool|string|object)
//   reg.Record<ColorSlot>("Corvale.Fablewick.ColorSlot").Field("color", &ColorSlot::color);
//   reg.Enum<GameMode::States>("Corvale.Fablewick.GameMode.States",
//                              {{"Idle", GameMode::States::Idle}, {"Play",
//                              GameMode::States::Play}});
//   reg.Component<Derived>("...").Base<BaseComponent>().Field(...);  // inherits Base's
//   fields/methods
//
// Sections: registration · lookup · operations on instances.
#include <algorithm>
#include <iterator>
#include <memory>
#include <mutex>
#include <string>
#include <string_view>
#include <type_traits>
#include <typeindex>
#include <unordered_map>
#include <utility>
#include <vector>

#include "engine/assets/CallArgument.h"
#include "engine/assets/FieldCodec.h"
#include "engine/assets/TypeInfo.h"
#include "engine/core/Component.h"
#include "engine/core/Debug.h"
#include "engine/core/GameObject.h"

namespace engine {

class TypeRegistry;

namespace detail {
template <class T>
struct IsSharedPtr : std::false_type {};
template <class T>
struct IsSharedPtr<std::shared_ptr<T>> : std::true_type {
  using Element = T;
};
template <class P>
struct ObjectParam {
  using D = std::remove_cvref_t<P>;
  static std::type_index Type() {
    if constexpr (IsSharedPtr<D>::value) {
      return typeid(typename IsSharedPtr<D>::Element);
    } else if constexpr (IsRef<D>::value) {
      return typeid(std::remove_pointer_t<decltype(std::declval<D>().get())>);
    } else if constexpr (std::is_pointer_v<D>) {
      return typeid(std::remove_cv_t<std::remove_pointer_t<D>>);
    } else {
      return typeid(void);
    }
  }
};
template <class P>
struct MethodArg {
  using D = std::remove_cvref_t<P>;
  static constexpr CallArgument::Kind kind =
      std::is_same_v<D, bool>                           ? CallArgument::Kind::Bool
      : std::is_integral_v<D> || std::is_enum_v<D>      ? CallArgument::Kind::Int
      : std::is_floating_point_v<D>                     ? CallArgument::Kind::Float
      : std::is_same_v<D, std::string>                  ? CallArgument::Kind::String
      : std::is_pointer_v<D> || detail::IsRef<D>::value ? CallArgument::Kind::Object
                                                        : CallArgument::Kind::None;
  static_assert(kind != CallArgument::Kind::None,
                "a method argument must be int, float, bool, string or an object pointer/Ref");
};
/// The object argument as the parameter's pointer type (a GameObject for a
/// component argument and the other way round are bridged).
Object* ArgumentObject(const CallArgument& a);
GameObject* AsGameObject(Object* o);
template <class P>
P ConvertArgument(const CallArgument& a) {
  using D = std::remove_cvref_t<P>;
  if constexpr (std::is_same_v<D, bool>) {
    return a.boolValue;
  } else if constexpr (std::is_integral_v<D> || std::is_enum_v<D>) {
    return static_cast<D>(a.intValue);
  } else if constexpr (std::is_floating_point_v<D>) {
    return static_cast<D>(a.floatValue);
  } else if constexpr (std::is_same_v<D, std::string>) {
    return a.stringValue;
  } else if constexpr (detail::IsRef<D>::value) {
    using T = std::remove_pointer_t<decltype(std::declval<D>().get())>;
    return D(ConvertArgument<T*>(a));
  } else if constexpr (IsSharedPtr<D>::value) {
    using T = typename IsSharedPtr<D>::Element;
    if (a.assetValue && a.assetType == std::type_index(typeid(std::remove_cv_t<T>)))
      return std::static_pointer_cast<T>(a.assetValue);
    return D();
  } else {
    using T = std::remove_pointer_t<D>;
    if (a.assetValue && a.assetType == std::type_index(typeid(std::remove_cv_t<T>)))
      return static_cast<T*>(a.assetValue.get());
    Object* o = ArgumentObject(a);
    if constexpr (std::is_same_v<std::remove_cv_t<T>, GameObject>) {
      return AsGameObject(o);
    } else if constexpr (!std::is_polymorphic_v<T>) {
      return nullptr;  // a plain asset type arrives only as an asset
    } else {
      if (auto* t = dynamic_cast<T*>(o)) return t;
      // A component parameter given its object: the object's first such component.
      if (GameObject* go = AsGameObject(o)) return go->template GetComponent<std::remove_cv_t<T>>();
      return nullptr;
    }
  }
}
}  // namespace detail

/// Adds fields, properties and methods to one registered type; returned by
/// TypeRegistry::Component / Record. Every call returns the builder.
template <class T>
class TypeBuilder {
 public:
  explicit TypeBuilder(TypeInfo& info) : info_(info) {}

  /// An authored field, read and written in place.
  template <class V, class C>
  TypeBuilder& Field(std::string name, V C::*member) {
    static_assert(std::is_base_of_v<C, T> || std::is_same_v<C, T>, "field of another class");
    FieldInfo f;
    f.name = std::move(name);
    f.valueType = typeid(V);
    f.read = [member](void* self, JsonValue j, ContentReader& r) {
      FieldCodec<V>::Read(j, static_cast<T*>(self)->*member, r);
    };
    f.write = [member](const void* self, ContentWriter& w) -> Json {
      return FieldCodec<V>::Write(static_cast<const T*>(self)->*member, w);
    };
    f.copy = [member](const void* src, void* dst) {
      if constexpr (std::is_array_v<V>) {
        std::copy(std::begin(static_cast<const T*>(src)->*member),
                  std::end(static_cast<const T*>(src)->*member),
                  std::begin(static_cast<T*>(dst)->*member));
      } else {
        static_cast<T*>(dst)->*member = static_cast<const T*>(src)->*member;
      }
    };
    Add(std::move(f));
    return *this;
  }

  /// An authored value behind a read property X() and a write property X(value)
  /// (the overloaded pair may share one name). The setter runs after the file's
  /// references are resolved, so a value holding Refs arrives complete.
  template <class G, class C, class S, class C2>
  TypeBuilder& Property(std::string name, G (C::*getter)() const, void (C2::*setter)(S)) {
    static_assert(std::is_base_of_v<C, T> && std::is_base_of_v<C2, T>, "property of another class");
    using V = std::remove_cvref_t<G>;
    FieldInfo f;
    f.name = std::move(name);
    f.valueType = typeid(V);
    f.read = [getter, setter](void* self, JsonValue j, ContentReader& r) {
      T* t = static_cast<T*>(self);
      auto value = std::make_shared<V>((t->*getter)());
      bool ok = FieldCodec<V>::Read(j, *value, r);
      // Queued even when reading failed: references waiting to be resolved point
      // into value, so it must live until they are.
      r.AfterRefs([t, value, setter, ok]() {
        if (ok) (t->*setter)(*value);
      });
    };
    f.write = [getter](const void* self, ContentWriter& w) -> Json {
      return FieldCodec<V>::Write((static_cast<const T*>(self)->*getter)(), w);
    };
    f.copy = [getter, setter](const void* src, void* dst) {
      (static_cast<T*>(dst)->*setter)((static_cast<const T*>(src)->*getter)());
    };
    Add(std::move(f));
    return *this;
  }

  /// A method callable by name: no argument, or one int, float, bool, string or
  /// object (pointer or Ref). A return value is ignored.
  template <class R, class C, class... A>
  TypeBuilder& Method(std::string name, R (C::*fn)(A...)) {
    return AddMethod<R, C, A...>(std::move(name), fn);
  }
  template <class R, class C, class... A>
  TypeBuilder& Method(std::string name, R (C::*fn)(A...) const) {
    return AddMethod<R, C, A...>(std::move(name), fn);
  }

  /// Inherits the fields and methods of a registered base class.
  template <class B>
  TypeBuilder& Base();

 private:
  template <class R, class C, class... A, class F>
  TypeBuilder& AddMethod(std::string name, F fn) {
    static_assert(std::is_base_of_v<C, T> || std::is_same_v<C, T>, "method of another class");
    static_assert(sizeof...(A) <= 1, "a callable method takes at most one argument");
    MethodInfo m;
    m.name = std::move(name);
    if constexpr (sizeof...(A) == 0) {
      m.argument = CallArgument::Kind::None;
      m.invoke = [fn](void* self, const CallArgument&) { (static_cast<T*>(self)->*fn)(); };
    } else {
      using P = std::tuple_element_t<0, std::tuple<A...>>;
      m.argument = detail::MethodArg<P>::kind;
      m.objectType = detail::ObjectParam<P>::Type();
      m.invoke = [fn](void* self, const CallArgument& a) {
        (static_cast<T*>(self)->*fn)(detail::ConvertArgument<P>(a));
      };
    }
    for (auto& existing : info_.methods_)
      if (existing.name == m.name) {
        existing = std::move(m);
        return *this;
      }
    info_.methods_.push_back(std::move(m));
    return *this;
  }
  void Add(FieldInfo f) {
    for (auto& existing : info_.fields_)
      if (existing.name == f.name) {
        existing = std::move(f);
        return;
      }
    info_.fields_.push_back(std::move(f));
  }

  TypeInfo& info_;
};

class TypeRegistry {
 public:
  static TypeRegistry& Instance();

  // --- Registration ---------------------------------------------------------
  /// Registers (or re-registers) a component type under its content name.
  template <class T>
  TypeBuilder<T> Component(std::string name) {
    static_assert(std::is_base_of_v<engine::Component, T>, "not a component type");
    TypeInfo& info = Define(std::move(name), typeid(T), TypeInfo::Kind::Component);
    if constexpr (std::is_default_constructible_v<T> && !std::is_abstract_v<T>) {
      info.createComponent_ = []() -> std::unique_ptr<engine::Component> {
        return std::make_unique<T>();
      };
      info.ops_ = &ComponentOps::Of<T>();
    }
    info.asSelf_ = [](engine::Component& c) -> void* { return dynamic_cast<T*>(&c); };
    return TypeBuilder<T>(info);
  }
  /// Registers (or re-registers) a plain record type (nested values, data assets).
  template <class T>
  TypeBuilder<T> Record(std::string name) {
    TypeInfo& info = Define(std::move(name), typeid(T), TypeInfo::Kind::Record);
    if constexpr (std::is_default_constructible_v<T>)
      info.createRecord_ = []() -> std::shared_ptr<void> { return std::make_shared<T>(); };
    return TypeBuilder<T>(info);
  }
  /// Registers the names of an enumeration's values.
  template <class E>
  void Enum(std::string name, std::initializer_list<std::pair<const char*, E>> values) {
    static_assert(std::is_enum_v<E>);
    EnumInfo info;
    info.name = std::move(name);
    info.type = typeid(E);
    for (auto& [n, v] : values) info.values.emplace_back(n, static_cast<long long>(v));
    DefineEnum(std::move(info));
  }

  // --- Lookup ---------------------------------------------------------------
  const TypeInfo* Find(std::string_view name) const;
  const TypeInfo* Find(std::type_index type) const;
  template <class T>
  const TypeInfo* Find() const {
    return Find(std::type_index(typeid(T)));
  }
  /// The registered type of a component: its own class, else the nearest
  /// registered class it derives from (by registration order), else null.
  const TypeInfo* FindFor(const engine::Component& c) const;
  const EnumInfo* FindEnum(std::type_index type) const;
  /// Every registered type, in registration order.
  std::vector<const TypeInfo*> AllTypes() const;

  // --- Operations on instances ----------------------------------------------
  /// A new component of the named type with its defaults, or null with an error line.
  std::unique_ptr<engine::Component> CreateComponent(std::string_view name) const;
  /// Sets one field of a component from JSON; false with an error line when the
  /// field is unknown or the value does not fit. References are resolved within
  /// the reader's file (a fresh reader when none is given); with a shared reader, set
  /// each field once before calling its ResolveRefs.
  bool SetField(engine::Component& c, std::string_view field, const Json& value,
                ContentReader* reader = nullptr) const;
  /// The field's value as JSON, or null with an error line.
  Json GetField(const engine::Component& c, std::string_view field) const;
  /// Copies every registered field of src into dst (what GetCopyOf needs). Fails
  /// with one error line, changing nothing, when the types differ or are unregistered.
  bool CopyFields(const engine::Component& src, engine::Component& dst) const;
  /// Calls a registered method by name; false with an error line when the
  /// component has no such method or the argument does not fit.
  bool Invoke(engine::Component& target, std::string_view method, const CallArgument& arg) const;
  /// Whether the component's registered type has the method.
  const MethodInfo* FindMethod(const engine::Component& c, std::string_view method) const;

 private:
  TypeInfo& Define(std::string name, std::type_index type, TypeInfo::Kind kind);
  void DefineEnum(EnumInfo info);

  // Lookups by name take string_views without building a string.
  struct NameHash {
    using is_transparent = void;
    std::size_t operator()(std::string_view s) const { return std::hash<std::string_view>()(s); }
  };

  mutable std::mutex mutex_;
  std::vector<std::unique_ptr<TypeInfo>> types_;
  std::unordered_map<std::string, TypeInfo*, NameHash, std::equal_to<>> byName_;
  std::unordered_map<std::type_index, TypeInfo*> byType_;
  std::vector<std::unique_ptr<EnumInfo>> enums_;
  std::unordered_map<std::type_index, EnumInfo*> enumsByType_;
};

template <class T>
template <class B>
TypeBuilder<T>& TypeBuilder<T>::Base() {
  static_assert(std::is_base_of_v<B, T> && !std::is_same_v<B, T>, "not a base class");
  const TypeInfo* base = TypeRegistry::Instance().Find<B>();
  if (!base) {
    Debug::LogError("TypeRegistry: base " + detail::TypeDisplayName(typeid(B)) + " of " +
                    info_.name() + " is not registered yet");
    return *this;
  }
  info_.base_ = base;
  info_.toBase_ = [](void* p) -> void* { return static_cast<B*>(static_cast<T*>(p)); };
  return *this;
}

}  // namespace engine

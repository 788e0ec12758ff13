#pragma once
// CallArgument: the one argument of a method called by name (a persistent
// UIEvent call, an animation event, a message). Methods take no argument or
// one int, float, bool, string or object.
#include <memory>
#include <string>
#include <typeindex>

#include "engine/core/Object.h"

namespace engine {

struct CallArgument {
  enum class Kind { None, Int, Float, Bool, String, Object };

  Kind kind = Kind::None;
  int intValue = 0;
  float floatValue = 0;
  bool boolValue = false;
  std::string stringValue;
  Ref<Object> objectValue;
  /// An asset argument (loaded by content path), with the type it was loaded as.
  std::shared_ptr<void> assetValue;
  std::type_index assetType = typeid(void);

  CallArgument() = default;
  static CallArgument Int(int v) {
    CallArgument a;
    a.kind = Kind::Int;
    a.intValue = v;
    return a;
  }
  static CallArgument Float(float v) {
    CallArgument a;
    a.kind = Kind::Float;
    a.floatValue = v;
    return a;
  }
  static CallArgument Bool(bool v) {
    CallArgument a;
    a.kind = Kind::Bool;
    a.boolValue = v;
    return a;
  }
  static CallArgument String(std::string v) {
    CallArgument a;
    a.kind = Kind::String;
    a.stringValue = std::move(v);
    return a;
  }
  static CallArgument ObjectRef(Object* v) {
    CallArgument a;
    a.kind = Kind::Object;
    a.objectValue = Ref<engine::Object>(v);
    return a;
  }

  template <class T>
  static CallArgument Asset(std::shared_ptr<T> v) {
    CallArgument a;
    a.kind = Kind::Object;
    a.assetValue = std::move(v);
    a.assetType = typeid(T);
    if constexpr (std::is_base_of_v<engine::Object, T>)
      a.objectValue = Ref<engine::Object>(static_cast<T*>(a.assetValue.get()));
    return a;
  }

  static const char* KindName(Kind k);
};

}  // namespace engine

#pragma once
// AnimatedProperties: what an animation clip can key, by component type name
// and property name ("Transform" / "localPosition", "GameObject" / "active").
//
// Each property is a small vector of 1..4 floats read and written through the
// registered accessors. Subsystems register their own properties at start-up
// (the renderer its material properties, the UI its colours); a clip binding
// whose type or property is unknown is reported once, when the clip is bound.
// A prefix handler serves open-ended families of names ("material._Color").
#include <functional>
#include <string>
#include <string_view>

namespace engine {

class GameObject;
class Object;

struct AnimatedProperty {
  int channels = 1;
  /// Switch-like values (active state): sampled as steps, never interpolated.
  bool discrete = false;
  /// The animated object on go (a component of it, or go itself); null when absent.
  std::function<Object*(GameObject& go)> resolve;
  std::function<void(Object& target, float* values)> get;
  std::function<void(Object& target, const float* values)> set;
};

class AnimatedProperties {
 public:
  static void Register(const std::string& type, const std::string& property, AnimatedProperty p);
  /// For every property of type that starts with prefix: make(rest of the name).
  /// make returns a property with channels == 0 when it does not know the name.
  static void RegisterPrefix(const std::string& type, const std::string& prefix,
                             std::function<AnimatedProperty(std::string_view rest)> make);
  /// The property, or null. Transform and GameObject properties are always known.
  static const AnimatedProperty* Find(std::string_view type, std::string_view property);
};

}  // namespace engine

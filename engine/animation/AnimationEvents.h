#pragma once
// AnimationEvents: delivers a clip's events to the methods they name.
//
// An event "Boom" reaching an animated object calls Boom on every component of
// that object that has a method of that name. Methods are found through the
// installed resolver; until the type registry installs its own, the engine's
// table serves, filled with Register. An event nobody receives logs one error
// line per function name and object.
#include <functional>
#include <string>

#include "engine/animation/AnimationClip.h"

namespace engine {

class Component;
class GameObject;

class AnimationEvents {
 public:
  /// Calls e on go; returns how many methods received it.
  using Resolver = std::function<int(GameObject& go, const AnimationEvent& e)>;

  /// Replaces the way methods are found (the type registry installs itself here).
  static void SetResolver(Resolver r);

  /// Makes T::method callable by name from animation events.
  template <class T>
  static void Register(const std::string& method, void (T::*fn)()) {
    Add(method,
        [fn](Component& c, const AnimationEvent&) { return Call<T>(c, [&](T& t) { (t.*fn)(); }); });
  }
  template <class T>
  static void Register(const std::string& method, void (T::*fn)(float)) {
    Add(method, [fn](Component& c, const AnimationEvent& e) {
      return Call<T>(c, [&](T& t) { (t.*fn)(e.floatParameter); });
    });
  }
  template <class T>
  static void Register(const std::string& method, void (T::*fn)(int)) {
    Add(method, [fn](Component& c, const AnimationEvent& e) {
      return Call<T>(c, [&](T& t) { (t.*fn)(e.intParameter); });
    });
  }
  template <class T>
  static void Register(const std::string& method, void (T::*fn)(const std::string&)) {
    Add(method, [fn](Component& c, const AnimationEvent& e) {
      return Call<T>(c, [&](T& t) { (t.*fn)(e.stringParameter); });
    });
  }
  template <class T>
  static void Register(const std::string& method, void (T::*fn)(const AnimationEvent&)) {
    Add(method, [fn](Component& c, const AnimationEvent& e) {
      return Call<T>(c, [&](T& t) { (t.*fn)(e); });
    });
  }

  /// Delivers e to go (engine use: the Animator and the Animation component).
  /// A method that throws is logged as one error line; the others still run.
  static void Send(GameObject& go, const AnimationEvent& e);

 private:
  using Invoker = std::function<bool(Component&, const AnimationEvent&)>;
  static void Add(const std::string& method, Invoker invoker);
  template <class T, class F>
  static bool Call(Component& c, F&& f) {
    T* t = dynamic_cast<T*>(&c);
    if (!t) return false;
    f(*t);
    return true;
  }
};

}  // namespace engine

#pragma once
// MonoSingleton<T>: a MonoStatic<T> whose Instance() makes the instance when
// none can be found: a new scene object named "[SINGLETON]" + T's full type
// name (T::kFullTypeName, e.g. "Corvale.Tools.CoroutineHolder") carrying a new
// T. Init() runs on the instance whether it was found or made. Once the
// application quits, Instance() neither looks nor creates and may return null.
#include <string>

#include "src/foundation/MonoStatic.h"

namespace Corvale::Tools {

template <class T>
class MonoSingleton : public MonoStatic<T> {
 public:
  static T* Instance();

 protected:
  MonoSingleton() = default;
  MonoSingleton(const MonoSingleton&) = default;
};

template <class T>
T* MonoSingleton<T>::Instance() {
  using Base = MonoStatic<T>;
  std::lock_guard<std::recursive_mutex> guard(Base::Lock());
  auto& s = Base::Slot();
  if (!s.instance && !Base::Frozen()) {
    T* t = engine::FindObjectOfType<T>();
    if (!t) {
      auto* go = engine::GameObject::New(std::string("[SINGLETON]") + T::kFullTypeName);
      t = go->template AddComponent<T>();  // its OnCreate/OnEnable run here
    }
    s.instance = t;
    Base::CallInit(t);
  }
  return s.instance.get();
}

}  // namespace Corvale::Tools

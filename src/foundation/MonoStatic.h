#pragma once
// MonoStatic<T>: the shared-instance base of a behaviour that must already be in
// a scene. T is the concrete class deriving from it (MonoStatic<Painter>).
//
//  - Instance() finds the one live T on an active object, never creates it;
//    returns null when there is none. The found instance gets Init() once.
//  - Before its first frame an instance registers itself when the slot is
//    empty; a second instance (a duplicate) runs Deinit() and removes its own
//    component. Deinit() runs again from the destruction hook, so it must
//    tolerate a second call.
//  - Destroying the current instance empties the slot; the next access looks
//    again. After the application begins to quit, Instance() returns whatever
//    is stored and neither looks nor creates.
//  - The per-type lock is re-entrant: an Init() that asks for Instance() of its
//    own type sees the instance already stored.
// Derived classes that override OnStart, OnDestroy or OnApplicationQuit call
// the base version unless they mean to replace that hook.
#include <mutex>

#include "engine/core/Engine.h"
#include "src/foundation/RunStatic.h"

namespace Corvale::Tools {

template <class T>
class MonoStatic : public engine::Behaviour {
 public:
  static T* Instance();

  /// First-frame hook: self-registration and duplicate removal.
  void OnStart() override;
  /// Destruction hook: Deinit, then empties the slot when it holds this object.
  void OnDestroy() override;
  /// Quit hook: freezes the slot of this type.
  void OnApplicationQuit() override;

 protected:
  MonoStatic() = default;
  MonoStatic(const MonoStatic&) = default;

  /// Called when this object becomes the current instance.
  virtual void Init() {}
  /// Called when this object is eliminated as a duplicate or destroyed.
  virtual void Deinit() {}

  struct SlotState {
    engine::Ref<T> instance;
    bool quit = false;
  };
  static SlotState& Slot() {
    static RunStatic<SlotState> slot;
    return slot.Get();
  }
  static std::recursive_mutex& Lock() {
    static std::recursive_mutex lock;
    return lock;
  }
  /// Whether lookups and creation are frozen for T.
  static bool Frozen() {
    return Slot().quit ||
           (engine::Engine::HasCurrent() && engine::Engine::Current().quitRequested());
  }
  static void CallInit(T* t) { static_cast<MonoStatic*>(t)->Init(); }
};

template <class T>
T* MonoStatic<T>::Instance() {
  std::lock_guard<std::recursive_mutex> guard(Lock());
  SlotState& s = Slot();
  if (!s.instance && !Frozen()) {
    T* found = engine::FindObjectOfType<T>();
    s.instance = found;
    if (found) CallInit(found);
  }
  return s.instance.get();
}

template <class T>
void MonoStatic<T>::OnStart() {
  SlotState& s = Slot();
  T* self = static_cast<T*>(this);
  if (!s.instance) {
    s.instance = self;
    Init();
  }
  if (s.instance.get() != self) {
    Deinit();
    engine::Destroy(this);
  }
}

template <class T>
void MonoStatic<T>::OnDestroy() {
  Deinit();
  SlotState& s = Slot();
  if (s.instance.get() == static_cast<T*>(this)) s.instance = engine::Ref<T>();
}

template <class T>
void MonoStatic<T>::OnApplicationQuit() {
  Slot().quit = true;
}

}  // namespace Corvale::Tools

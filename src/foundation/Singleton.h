#pragma once
// Singleton<T>: a plain shared object (not a behaviour, in no scene), made with
// T's parameterless constructor on first use and kept for the rest of the run
// (the process in the game; one World in tests). Instance() is never null and
// calls Init() on every access, so Init() must be idempotent. The per-type lock
// is re-entrant.
#include <memory>
#include <mutex>

#include "src/foundation/RunStatic.h"

namespace Corvale::Tools {

template <class T>
class Singleton {
 public:
  virtual ~Singleton() = default;

  static T* Instance();

 protected:
  Singleton() = default;
  Singleton(const Singleton&) = delete;
  Singleton& operator=(const Singleton&) = delete;

  /// Called on every access to Instance().
  virtual void Init() {}

 private:
  struct SlotState {
    std::unique_ptr<T> instance;
  };
  static SlotState& Slot() {
    static RunStatic<SlotState> slot;
    return slot.Get();
  }
  static std::recursive_mutex& Lock() {
    static std::recursive_mutex lock;
    return lock;
  }
};

template <class T>
T* Singleton<T>::Instance() {
  std::lock_guard<std::recursive_mutex> guard(Lock());
  SlotState& s = Slot();
  if (!s.instance) s.instance = std::make_unique<T>();
  T* t = s.instance.get();
  static_cast<Singleton*>(t)->Init();
  return t;
}

}  // namespace Corvale::Tools

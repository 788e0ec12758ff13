#pragma once
// Object: the base of everything the scene owns (scene objects, components,
// assets). It has a name, a unique instance id and a life token that Ref<T>
// watches.
//
// Ref<T>: the only way to hold something the scene owns across frames. It reads
// as empty once its target has been torn down (a destroyed object stays
// readable until the end-of-frame flush), compares by identity, and operator->
// on an empty one throws MissingReferenceError. A stale Ref can never reach a
// different object: it holds a weak share of the target's own life token.
//
// T may be an interface type that the scene object's class also derives from;
// the Ref then tracks the Object part of the same instance.
#include <functional>
#include <memory>
#include <stdexcept>
#include <string>
#include <type_traits>
#include <vector>

namespace engine {

class MissingReferenceError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

class Object;
class RefBase;

namespace detail {
struct Life {
  Object* object;
};

/// While an Instantiate copies components, every Ref copied is recorded here so
/// that references into the original tree can be pointed at the copy.
struct RefCopyScope {
  std::vector<RefBase*> refs;
  RefCopyScope* previous = nullptr;
  static thread_local RefCopyScope* current;
  RefCopyScope();
  ~RefCopyScope();
  RefCopyScope(const RefCopyScope&) = delete;
  RefCopyScope& operator=(const RefCopyScope&) = delete;
};
}  // namespace detail

class Object {
 public:
  virtual ~Object();
  Object(const Object& other);
  Object& operator=(const Object&) = delete;

  const std::string& name() const { return name_; }
  void name(std::string n) { name_ = std::move(n); }
  int GetInstanceID() const { return id_; }
  /// True from Destroy (or teardown) on; the object stays readable until the flush.
  bool destroyRequested() const { return destroyRequested_; }

  /// The life token Refs watch; it dies with the object.
  std::weak_ptr<detail::Life> life() const { return life_; }

  /// The first live component of type T on an active object (defined in Engine.h).
  template <class T>
  static T* FindObjectOfType();
  template <class T>
  static std::vector<T*> FindObjectsOfType();

 protected:
  explicit Object(std::string name = {});

 private:
  friend class Engine;
  friend class GameObject;
  std::string name_;
  int id_;
  bool destroyRequested_ = false;
  std::shared_ptr<detail::Life> life_;
};

class RefBase {
 public:
  /// Points this Ref at another object (used when Instantiate remaps copies).
  void Retarget(Object* o);
  Object* object() const { return life_.expired() ? nullptr : object_; }

 protected:
  RefBase() = default;
  RefBase(Object* o, void* p, void* (*cast)(Object*));
  RefBase(const RefBase& o);
  RefBase& operator=(const RefBase& o);
  ~RefBase();

  Object* object_ = nullptr;
  void* ptr_ = nullptr;
  std::weak_ptr<detail::Life> life_;
  void* (*cast_)(Object*) = nullptr;
};

template <class T>
class Ref : public RefBase {
 public:
  Ref() = default;
  Ref(std::nullptr_t) {}
  Ref(T* p) : RefBase(ToObject(p), p, &Cast) {}
  template <class U,
            class = std::enable_if_t<std::is_convertible_v<U*, T*> && !std::is_same_v<U, T>>>
  Ref(const Ref<U>& o) : Ref(o.get()) {}

  /// The target, or null once it has been torn down.
  T* get() const { return life_.expired() ? nullptr : static_cast<T*>(ptr_); }
  explicit operator bool() const { return !life_.expired() && ptr_ != nullptr; }
  T* operator->() const {
    T* p = get();
    if (!p)
      throw MissingReferenceError("The object of type '" + TypeName() +
                                  "' has been destroyed or was never assigned.");
    return p;
  }
  T& operator*() const { return *operator->(); }

  /// Identity: two Refs are equal when they reach the same live object, or are both empty.
  bool operator==(const Ref& o) const { return get() == o.get(); }
  bool operator==(std::nullptr_t) const { return get() == nullptr; }
  bool operator==(const T* p) const { return get() == p; }

 private:
  static Object* ToObject(T* p) {
    if (!p) return nullptr;
    if constexpr (std::is_base_of_v<Object, T>) {
      return p;
    } else {
      static_assert(std::is_polymorphic_v<T>, "Ref<T> of an interface needs a polymorphic T");
      return dynamic_cast<Object*>(p);
    }
  }
  static void* Cast(Object* o) {
    if (!o) return nullptr;
    if constexpr (std::is_base_of_v<Object, T>) {
      return static_cast<void*>(dynamic_cast<T*>(o));
    } else {
      return static_cast<void*>(dynamic_cast<T*>(o));
    }
  }
  static std::string TypeName() { return typeid(T).name(); }
};

}  // namespace engine

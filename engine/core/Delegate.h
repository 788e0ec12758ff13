#pragma once
// Delegate: a callable that can be found again, so a listener can remove
// itself. Two delegates are equal when they bind the same object and member
// function, share an explicit key, or are copies of one another. A member
// delegate of an engine Object holds a weak share of its life token: once the
// object is torn down the delegate is expired and calling it does nothing.
//
// Event: listeners in subscription order, duplicates allowed. Remove takes away
// the most recent matching subscription. Invoke calls a snapshot, so listeners
// may subscribe or unsubscribe during a dispatch without affecting it; expired
// listeners are dropped.
#include <algorithm>
#include <atomic>
#include <cstdint>
#include <cstring>
#include <functional>
#include <memory>
#include <type_traits>
#include <typeindex>
#include <utility>
#include <vector>

#include "engine/core/Object.h"

namespace engine {

template <class Sig>
class Delegate;

template <class R, class... Args>
class Delegate<R(Args...)> {
 public:
  Delegate() = default;

  /// A free callable; equal only to its own copies.
  template <class F, class = std::enable_if_t<!std::is_same_v<std::decay_t<F>, Delegate>>>
  Delegate(F&& f) : fn_(std::forward<F>(f)), key_{NextId(), 0, 0, typeid(void)} {}

  /// A callable with an explicit identity: equal to every delegate with the same key.
  template <class F>
  static Delegate Keyed(const void* key, F&& f) {
    Delegate d;
    d.fn_ = std::forward<F>(f);
    d.key_ = Key{0, reinterpret_cast<std::uintptr_t>(key), 0, typeid(void)};
    return d;
  }

  /// An object and one of its member functions. When the object is an engine
  /// Object the delegate expires with it (it never calls into freed memory).
  template <class C>
  Delegate(C* obj, R (C::*method)(Args...))
      : fn_([obj, method](Args... a) -> R { return (obj->*method)(std::forward<Args>(a)...); }),
        key_{0, reinterpret_cast<std::uintptr_t>(obj), HashMember(method), typeid(C)} {
    const Object* o = nullptr;
    if constexpr (std::is_base_of_v<Object, C>)
      o = obj;
    else if constexpr (std::is_polymorphic_v<C>)
      o = dynamic_cast<const Object*>(obj);
    if (o) {
      life_ = o->life();
      watched_ = true;
    }
  }

  explicit operator bool() const { return static_cast<bool>(fn_) && !expired(); }
  /// True once the bound engine Object is gone.
  bool expired() const { return watched_ && life_.expired(); }
  /// Calls the target; an expired delegate does nothing (and returns R{}).
  R operator()(Args... args) const {
    if (expired()) {
      if constexpr (std::is_void_v<R>)
        return;
      else
        return R{};
    }
    return fn_(std::forward<Args>(args)...);
  }

  bool operator==(const Delegate& o) const {
    return key_.id == o.key_.id && key_.object == o.key_.object && key_.method == o.key_.method &&
           key_.type == o.key_.type;
  }

  /// The bound object of a member delegate (or the explicit key), else null.
  const void* target() const { return reinterpret_cast<const void*>(key_.object); }

 private:
  struct Key {
    std::uint64_t id = 0;
    std::uintptr_t object = 0;
    std::uint64_t method = 0;
    std::type_index type = typeid(void);
  };

  static std::uint64_t NextId() {
    static std::atomic<std::uint64_t> next{1};
    return next++;
  }

  template <class M>
  static std::uint64_t HashMember(M m) {
    unsigned char bytes[sizeof(M)];
    std::memcpy(bytes, &m, sizeof(M));
    std::uint64_t h = 1469598103934665603ull;  // FNV-1a
    for (unsigned char b : bytes) h = (h ^ b) * 1099511628211ull;
    return h;
  }

  std::function<R(Args...)> fn_;
  Key key_;
  std::weak_ptr<detail::Life> life_;
  bool watched_ = false;
};

template <class Sig>
class Event;

template <class... Args>
class Event<void(Args...)> {
 public:
  using Listener = Delegate<void(Args...)>;

  void Add(Listener l) {
    DropExpired();
    listeners_.push_back(std::move(l));
  }
  /// Removes the most recent subscription equal to l; false when none matched.
  bool Remove(const Listener& l) {
    // A dead object's address may be reused: expired entries never match.
    DropExpired();
    for (auto it = listeners_.rbegin(); it != listeners_.rend(); ++it) {
      if (*it == l) {
        listeners_.erase(std::next(it).base());
        return true;
      }
    }
    return false;
  }
  Event& operator+=(Listener l) {
    Add(std::move(l));
    return *this;
  }
  Event& operator-=(const Listener& l) {
    Remove(l);
    return *this;
  }
  void Clear() { listeners_.clear(); }
  /// The live listeners (expired ones are dropped first).
  std::size_t Count() const {
    DropExpired();
    return listeners_.size();
  }
  bool Empty() const { return Count() == 0; }
  const std::vector<Listener>& Listeners() const {
    DropExpired();
    return listeners_;
  }

  /// Calls a snapshot of the live listeners in subscription order (a listener
  /// whose object dies during the dispatch is skipped). An exception from a
  /// listener propagates to the caller, which decides what to drop.
  void Invoke(Args... args) const {
    auto snapshot = Listeners();
    for (auto& l : snapshot)
      if (l) l(args...);
  }
  void operator()(Args... args) const { Invoke(args...); }

 private:
  void DropExpired() const {
    std::erase_if(listeners_, [](const Listener& l) { return l.expired(); });
  }
  // Mutable so that a const dispatch can drop listeners whose objects are gone.
  mutable std::vector<Listener> listeners_;
};

}  // namespace engine

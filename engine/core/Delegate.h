#pragma once
// Delegate: a callable that can be found again, so a listener can remove
// itself. Two delegates are equal when they bind the same object and member
// function, share an explicit key, or are copies of one another.
//
// Event: listeners in subscription order, duplicates allowed. Remove takes away
// the most recent matching subscription. Invoke calls a snapshot, so listeners
// may subscribe or unsubscribe during a dispatch without affecting it.
#include <atomic>
#include <cstdint>
#include <cstring>
#include <functional>
#include <typeindex>
#include <utility>
#include <vector>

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

  /// An object and one of its member functions.
  template <class C>
  Delegate(C* obj, R (C::*method)(Args...))
      : fn_([obj, method](Args... a) -> R { return (obj->*method)(std::forward<Args>(a)...); }),
        key_{0, reinterpret_cast<std::uintptr_t>(obj), HashMember(method), typeid(C)} {}

  explicit operator bool() const { return static_cast<bool>(fn_); }
  R operator()(Args... args) const { return fn_(std::forward<Args>(args)...); }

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
};

template <class Sig>
class Event;

template <class... Args>
class Event<void(Args...)> {
 public:
  using Listener = Delegate<void(Args...)>;

  void Add(Listener l) { listeners_.push_back(std::move(l)); }
  /// Removes the most recent subscription equal to l; false when none matched.
  bool Remove(const Listener& l) {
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
  std::size_t Count() const { return listeners_.size(); }
  bool Empty() const { return listeners_.empty(); }
  const std::vector<Listener>& Listeners() const { return listeners_; }

  /// Calls a snapshot of the listeners in subscription order. An exception from
  /// a listener propagates to the caller, which decides what to drop.
  void Invoke(Args... args) const {
    auto snapshot = listeners_;
    for (auto& l : snapshot)
      if (l) l(args...);
  }
  void operator()(Args... args) const { Invoke(args...); }

 private:
  std::vector<Listener> listeners_;
};

}  // namespace engine

#pragma once
// PriorityQueue<T>: a small queue of elements that rank themselves
// (IPrioritizable<T>). Lowest rank first; an element ranked equal to queued
// ones goes behind them, so equal ranks leave in arrival order. Insertion is a
// linear scan: queues hold a handful of elements. The queue owns nothing and an
// element may be queued more than once.
//
// Elements that are scene objects are held by Ref: one destroyed while queued
// is dropped from the queue instead of being reached again.
#include <type_traits>
#include <vector>

#include "engine/core/Object.h"
#include "src/foundation/IPrioritizable.h"

namespace Corvale::Tools {

template <class T>
class PriorityQueue {
 public:
  using Slot = std::conditional_t<std::is_base_of_v<engine::Object, T>, engine::Ref<T>, T*>;

  PriorityQueue() = default;
  /// Starts empty, then pushes the given elements.
  template <class E, class... R>
  explicit PriorityQueue(E* first, R*... rest) {
    Push(first, rest...);
  }

  /// Pushes each given element in argument order; null elements are skipped.
  template <class... E>
  void Push(E*... element) {
    (PushOne(element), ...);
  }
  /// Removes and returns the front element; null when empty.
  T* Pop() {
    Purge();
    if (list.empty()) return nullptr;
    T* front = Get(list.front());
    list.erase(list.begin());
    return front;
  }
  /// The front element without removing it; null when empty.
  T* Peek() {
    Purge();
    return list.empty() ? nullptr : Get(list.front());
  }
  /// Removes the first occurrence of element; false when absent.
  bool Remove(T* element) {
    Purge();
    for (auto it = list.begin(); it != list.end(); ++it) {
      if (Get(*it) == element && element) {
        list.erase(it);
        return true;
      }
    }
    return false;
  }
  void Clear() { list.clear(); }
  int Count() {
    Purge();
    return static_cast<int>(list.size());
  }

  /// Queue order: index 0 is the front.
  std::vector<Slot> list;

 private:
  static T* Get(const Slot& s) {
    if constexpr (std::is_pointer_v<Slot>) {
      return s;
    } else {
      return s.get();
    }
  }
  void Purge() {
    if constexpr (!std::is_pointer_v<Slot>) std::erase_if(list, [](const Slot& s) { return !s; });
  }
  void PushOne(T* element) {
    if (!element) return;
    Purge();
    for (auto it = list.begin(); it != list.end(); ++it) {
      if (Get(*it)->Prioritize(element) > 0) {
        list.insert(it, Slot(element));
        return;
      }
    }
    list.push_back(Slot(element));
  }
};

}  // namespace Corvale::Tools

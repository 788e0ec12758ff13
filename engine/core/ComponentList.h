#pragma once
// ComponentList<T>: the live components a module advances each frame.
//
// Components add themselves when enabled and remove themselves when disabled
// (which the engine guarantees before destruction), so the raw pointers held
// here are always live. Removal during a pass only clears the slot; the list
// is compacted after the pass, so callbacks may add or remove freely.
#include <cstddef>
#include <vector>

namespace engine {

template <class T>
class ComponentList {
 public:
  /// Adds c unless it is listed already; slot is the component's own index field.
  void Add(T* c, int& slot) {
    if (slot >= 0) return;
    slot = static_cast<int>(items_.size());
    items_.push_back(c);
  }
  void Remove(int& slot) {
    if (slot < 0 || slot >= static_cast<int>(items_.size())) return;
    items_[static_cast<std::size_t>(slot)] = nullptr;
    slot = -1;
    holes_ = true;
  }

  /// Calls f on every listed component; those added during the pass wait for the next one.
  template <class F>
  void ForEach(F&& f) {
    const std::size_t n = items_.size();
    for (std::size_t i = 0; i < n; ++i)
      if (T* c = items_[i]) f(*c);
  }

  /// Closes the holes left by removals; slotOf gives a component's index field.
  template <class SlotOf>
  void Compact(SlotOf&& slotOf) {
    if (!holes_) return;
    holes_ = false;
    std::size_t w = 0;
    for (std::size_t r = 0; r < items_.size(); ++r) {
      if (!items_[r]) continue;
      items_[w] = items_[r];
      slotOf(*items_[w]) = static_cast<int>(w);
      ++w;
    }
    items_.resize(w);
  }

  std::size_t size() const { return items_.size(); }

 private:
  std::vector<T*> items_;
  bool holes_ = false;
};

}  // namespace engine

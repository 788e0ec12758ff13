#pragma once
// UIEvent: the listener list of a UI widget (a button's click). Listeners
// added in code run in the order they were added; Invoke calls a snapshot.
// Stand-in until the content loader's authored UIEvent (persistent calls
// resolved through the type registry) takes its place with the same calls.
#include "engine/core/Delegate.h"

namespace engine {

class UIEvent {
 public:
  using Listener = Delegate<void()>;

  UIEvent() = default;
  // A copy (Instantiate) starts without the listeners added in code: they are
  // bound to the original's objects, and would fire for the copy's clicks.
  UIEvent(const UIEvent&) {}
  UIEvent& operator=(const UIEvent&) { return *this; }

  void AddListener(Listener l) { listeners_.Add(std::move(l)); }
  /// Removes the most recent matching listener; false when none matched.
  bool RemoveListener(const Listener& l) { return listeners_.Remove(l); }
  void RemoveAllListeners() { listeners_.Clear(); }
  std::size_t listenerCount() const { return listeners_.Count(); }
  /// Calls the listeners; an exception from one propagates to the caller.
  void Invoke() const { listeners_.Invoke(); }

 private:
  Event<void()> listeners_;
};

}  // namespace engine

#pragma once
// UIEvent: an authored listener list (a button's click, an animation event).
// Persistent calls {target, method, argument} come from content and are
// resolved through the type registry when invoked; listeners added in code
// follow them. Invoke runs the persistent calls in authored order, then the
// code listeners in subscription order (on a snapshot); a call that fails
// logs one error line and the others still run. A call whose target is gone
// is skipped.
//
// Authored as a list: [{"target": {"ref": "id", "component": "Type"}, "method": "Name",
//                       "argument": 3}, ...]. The argument follows the method's parameter:
// a number, true/false, a string, {"ref": "id"} for an object, or a content path for an
// asset parameter. The component may be left out: the target object's first component
// with a registered method of that name is called. "SetActive" with true/false on an
// object with no such component method shows or hides the object itself.
//
// Copying a UIEvent (Instantiate) copies its persistent calls, never code listeners
// (they are bound to the original's objects). A listener may destroy the event's
// owner: Invoke works on snapshots taken before the first call.
#include <string>
#include <vector>

#include "engine/assets/CallArgument.h"
#include "engine/assets/FieldCodec.h"
#include "engine/assets/Json.h"
#include "engine/core/Delegate.h"
#include "engine/core/Object.h"

namespace engine {

struct PersistentCall {
  Ref<Object> target;     // a scene object or one of its components
  std::string component;  // registered type name, or "" for any
  std::string method;
  CallArgument argument;
};

class UIEvent;
template <>
struct FieldCodec<UIEvent>;

class UIEvent {
 public:
  using Listener = Delegate<void()>;

  UIEvent() = default;
  UIEvent(const UIEvent& o) : calls_(o.calls_) {}
  UIEvent& operator=(const UIEvent& o) {
    calls_ = o.calls_;
    return *this;
  }

  void AddListener(Listener l) { listeners_.Add(std::move(l)); }
  /// Removes the most recent subscription equal to l; false when none matched.
  bool RemoveListener(const Listener& l) { return listeners_.Remove(l); }
  /// Removes the code listeners (the persistent calls stay).
  void RemoveAllListeners() { listeners_.Clear(); }

  void Invoke() const;

  int GetPersistentEventCount() const { return static_cast<int>(calls_.size()); }
  const std::vector<PersistentCall>& persistentCalls() const { return calls_; }
  void AddPersistentCall(PersistentCall c) { calls_.push_back(std::move(c)); }
  std::size_t listenerCount() const { return listeners_.Count(); }

 private:
  friend struct FieldCodec<UIEvent>;
  std::vector<PersistentCall> calls_;
  Event<void()> listeners_;
};

template <>
struct FieldCodec<UIEvent> {
  static bool Read(JsonValue j, UIEvent& out, ContentReader& r);
  static Json Write(const UIEvent& e, ContentWriter& w);
};

}  // namespace engine

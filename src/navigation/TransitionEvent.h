#pragma once
// TransitionEvent: what the scene transition reports to its listeners, one
// record per step (Closing, Closed, Loaded, Opening, Open, in that order).
#include <cstdint>

namespace Corvale::Tools {

/// The steps of a transition; the numbering is the declaration order.
enum class TransitionState : std::int32_t {
  Closed = 0,
  Closing = 1,
  Loaded = 2,
  Open = 3,
  Opening = 4,
};

class TransitionEvent {
 public:
  TransitionEvent() = default;
  explicit TransitionEvent(TransitionState s) : state_(s) {}

  TransitionState state() const { return state_; }
  void state(TransitionState s) { state_ = s; }

 private:
  TransitionState state_ = TransitionState::Closed;
};

}  // namespace Corvale::Tools

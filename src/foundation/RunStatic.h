#pragma once
// RunStatic<S>: static state that lives for one run of the engine. In the game
// that is the whole process; in tests every World is a run of its own, so a
// shared instance, a quit flag or a task list never leaks from one test world
// into the next. The state is made afresh (value-initialised) on the first
// access in a new run; the previous run's state is dropped then.
#include <cstdint>
#include <memory>

#include "engine/core/Engine.h"

namespace Corvale::Tools {

template <class S>
class RunStatic {
 public:
  /// The state of the current run (run 0 when no engine is running).
  S& Get() {
    const std::uint64_t run = engine::Engine::HasCurrent() ? engine::Engine::Current().serial() : 0;
    if (!state_ || run != run_) {
      // Drop the previous run's state first: its destructors may look for the run.
      state_.reset();
      state_ = std::make_unique<S>();
      run_ = run;
    }
    return *state_;
  }

 private:
  std::unique_ptr<S> state_;
  std::uint64_t run_ = 0;
};

}  // namespace Corvale::Tools

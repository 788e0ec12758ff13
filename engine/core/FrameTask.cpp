/*
 * Steps a shared coroutine from one suspension to the next; copies of a task read the same state,
 * so finishing through one copy finishes the others.
 */
#include "engine/core/FrameTask.h"

#include <stdexcept>

namespace engine {

FrameTask::FrameTask(Handle h) : state_(std::make_shared<detail::TaskState>(h)) {}

bool FrameTask::MoveNext() {
  if (!state_ || state_->done) return false;
  if (state_->running) throw std::logic_error("FrameTask resumed from inside itself");
  auto keep = state_;  // the body may drop the last other copy
  keep->started = true;
  keep->running = true;
  // Drops the previous wait before the body continues.
  keep->handle.promise().current.value = std::monostate{};
  keep->handle.resume();
  keep->running = false;
  if (keep->handle.done()) {
    // Set before the rethrow, so a call after a failure returns false instead of resuming a
    // finished coroutine.
    keep->done = true;
    if (auto err = keep->handle.promise().error) {
      keep->handle.promise().error = nullptr;
      std::rethrow_exception(err);
    }
    return false;
  }
  return true;
}

const WaitInstruction& FrameTask::Current() const {
  static const WaitInstruction none{};
  if (!state_ || state_->done) return none;
  return state_->handle.promise().current;
}

bool FrameTask::done() const {
  return !state_ || state_->done;
}
bool FrameTask::started() const {
  return state_ && state_->started;
}

}  // namespace engine

#pragma once
// FrameTask: the engine's coroutine type for sequencing across frames.
//
// A FrameTask is created suspended and does nothing until started (by
// Behaviour::StartCoroutine, or stepped by hand with MoveNext). Inside, a task
// co_yields one wait instruction per suspension:
//   co_yield engine::NextFrame{};          // (or co_yield nullptr)
//   co_yield engine::WaitForSeconds{0.5f}; // game time
//   co_yield engine::WaitUntil{[&] { return done; }};
//   co_yield engine::WaitWhile{[&] { return busy; }};
//   co_yield engine::EndOfFrame{};         // after rendering
//   co_yield otherTask;                    // until otherTask ends
// Copies of a FrameTask share one coroutine; the coroutine frame is destroyed
// exactly once, when the last copy goes. A lambda coroutine must not capture
// by reference anything that dies before the task does.
//
// GCC 12 destroys a temporary lambda twice when it lives across a co_yield
// (it frees its captures twice). When a wait's lambda captures anything with a
// destructor (a shared_ptr, a string, a Ref), name the instruction first:
//   engine::WaitUntil ready{[self = Ref<X>(this)] { return self && self->done; }};
//   co_yield ready;
#include <exception>
#include <functional>
#include <memory>
#include <variant>

#include "engine/core/Coroutine.h"

namespace engine {

struct NextFrame {};
struct EndOfFrame {};
struct WaitForSeconds {
  float seconds = 0;
};
struct WaitUntil {
  std::function<bool()> predicate;
};
struct WaitWhile {
  std::function<bool()> predicate;
};

class FrameTask;
struct WaitInstruction;
namespace detail {
struct TaskState;
}

class FrameTask {
 public:
  struct promise_type;
  using Handle = coro::coroutine_handle<promise_type>;

  FrameTask() = default;
  explicit FrameTask(Handle h);

  /// Runs the task to its next suspension. Returns whether it is still alive.
  /// An exception escaping the body ends the task and is rethrown here.
  bool MoveNext();
  /// The wait instruction of the current suspension (monostate: none, i.e. next frame).
  const WaitInstruction& Current() const;

  bool valid() const { return static_cast<bool>(state_); }
  bool done() const;
  bool started() const;
  explicit operator bool() const { return valid(); }
  bool operator==(const FrameTask& o) const { return state_ == o.state_; }

  std::shared_ptr<detail::TaskState> state() const { return state_; }

 private:
  std::shared_ptr<detail::TaskState> state_;
};

struct WaitInstruction {
  std::variant<std::monostate, NextFrame, WaitForSeconds, WaitUntil, WaitWhile, EndOfFrame,
               FrameTask>
      value;
  bool none() const { return std::holds_alternative<std::monostate>(value); }
  template <class T>
  bool is() const {
    return std::holds_alternative<T>(value);
  }
  template <class T>
  const T& as() const {
    return std::get<T>(value);
  }
};

struct FrameTask::promise_type {
  WaitInstruction current;
  std::exception_ptr error;

  FrameTask get_return_object() { return FrameTask(Handle::from_promise(*this)); }
  coro::suspend_always initial_suspend() noexcept { return {}; }
  coro::suspend_always final_suspend() noexcept { return {}; }
  void return_void() {}
  void unhandled_exception() { error = std::current_exception(); }

  template <class W>
  coro::suspend_always yield_value(W w) {
    current.value = std::move(w);
    return {};
  }
  coro::suspend_always yield_value(std::nullptr_t) {
    current.value = std::monostate{};
    return {};
  }
};

namespace detail {
struct TaskState {
  FrameTask::Handle handle;
  bool started = false;
  bool done = false;
  bool running = false;  // inside MoveNext: guards re-entry
  explicit TaskState(FrameTask::Handle h) : handle(h) {}
  ~TaskState() {
    if (handle) handle.destroy();
  }
  TaskState(const TaskState&) = delete;
  TaskState& operator=(const TaskState&) = delete;
};
}  // namespace detail

}  // namespace engine

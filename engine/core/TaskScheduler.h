#pragma once
// TaskScheduler: the engine's frame tasks, kept by what they wait for so that a
// sleeping task costs nothing per frame.
//
//  - next-frame waits and polled waits (conditions, other tasks) in lists;
//  - timed waits in a queue ordered by resume time;
//  - end-of-frame waits in their own list.
//
// Every pass resumes the ready tasks in the order they were started (a nested
// task after its parent), exactly as one walk over all tasks would: a
// condition is tested when its turn comes, after earlier tasks have run.
// Stopped tasks and tasks of stopped owners are swept out at the next pass
// (only when something was stopped), which frees their coroutines.
#include <cstddef>
#include <cstdint>
#include <memory>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/FrameTask.h"
#include "engine/core/Object.h"

namespace engine {

struct TimeState;

struct TaskEntry {
  FrameTask task;
  Ref<Behaviour> owner;
  unsigned epoch = 0;
  int yieldFrame = 0;
  double resumeAt = 0;
  bool stopped = false;
  std::uint64_t seq = 0;            // start order: the order of every pass
  unsigned ticket = 0;              // bumped at each wait; older queue items are stale
  std::weak_ptr<TaskEntry> parent;  // a task waiting for this one to end
};

class TaskScheduler {
 public:
  explicit TaskScheduler(const TimeState& time) : time_(time) {}
  TaskScheduler(const TaskScheduler&) = delete;
  TaskScheduler& operator=(const TaskScheduler&) = delete;

  /// Starts task on owner (its first step runs now); empty when it ended at once.
  CoroutineHandle Start(FrameTask task, Behaviour* owner);
  void Stop(const CoroutineHandle& h);
  /// An owner's tasks were stopped (epoch bumped): sweep at the next pass.
  void OwnerStopped() { sweep_ = true; }
  /// Step 7: next-frame, timed, condition and task waits.
  void RunPass();
  /// Step 12: end-of-frame waits.
  void RunEndOfFrame();
  std::size_t runningCount() const;
  void Clear();

 private:
  struct Item {
    std::shared_ptr<TaskEntry> entry;
    unsigned ticket;
  };
  struct Timed {
    double at;
    std::uint64_t seq;
    unsigned ticket;
    std::shared_ptr<TaskEntry> entry;
  };
  // Heap order: the earliest resume time on top, ties in start order.
  struct Later {
    bool operator()(const Timed& a, const Timed& b) const {
      return a.at != b.at ? a.at > b.at : a.seq > b.seq;
    }
  };

  static bool OwnerAlive(const TaskEntry& e);
  bool Live(const TaskEntry& e) const { return !e.stopped && OwnerAlive(e) && !e.task.done(); }
  void Resume(const std::shared_ptr<TaskEntry>& e);
  void Classify(const std::shared_ptr<TaskEntry>& e);
  std::shared_ptr<TaskEntry> NewEntry();
  void Sweep();

  const TimeState& time_;
  std::uint64_t nextSeq_ = 1;
  bool sweep_ = false;
  std::vector<Item> nextFrame_;
  std::vector<Item> polled_;
  std::vector<Item> endOfFrame_;
  std::vector<Timed> timed_;  // a heap under Later
  std::vector<Item> batch_;   // the pass being run (kept for its storage)
};

}  // namespace engine

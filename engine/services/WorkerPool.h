#pragma once
// WorkerPool: a fixed number of worker threads running queued jobs in queue
// order. Work that must not stall a frame (transfers, unpacking bundles,
// decoding video) goes here rather than onto a thread of its own, so however
// many requests a server provokes, the threads and the memory they hold stay
// bounded by the pool's size.
//
// Jobs must not log (log sinks run on the main thread): they leave what they
// have to say in their own results. A pool is never destroyed: its threads
// may still be inside a library when the process exits.
#include <condition_variable>
#include <cstddef>
#include <deque>
#include <functional>
#include <mutex>
#include <string>

namespace engine {

class WorkerPool {
 public:
  /// The pool named name (made with threads workers on first use; later calls
  /// return the same pool whatever they pass).
  static WorkerPool& Named(const std::string& name, int threads);

  /// Queues job; returns at once. False when no worker could be started.
  bool Post(std::function<void()> job);
  /// Jobs queued and not yet begun.
  std::size_t queued() const;
  int threads() const { return threads_; }

 private:
  explicit WorkerPool(int threads);
  void Run();

  mutable std::mutex mutex_;
  std::condition_variable wake_;
  std::deque<std::function<void()>> jobs_;
  int threads_ = 0;
};

}  // namespace engine

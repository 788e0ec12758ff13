/*
 * Keeps named pools whose detached threads sleep on a condition variable until Post queues a job.
 * The queue is touched only under the pool's mutex, and jobs run outside it.
 */
#include "engine/services/WorkerPool.h"

#include <map>
#include <memory>
#include <system_error>
#include <thread>

namespace engine {

WorkerPool& WorkerPool::Named(const std::string& name, int threads) {
  static std::mutex mutex;
  static auto* pools = new std::map<std::string, WorkerPool*>();  // never freed, see the header
  std::lock_guard lock(mutex);
  WorkerPool*& p = (*pools)[name];
  if (!p) p = new WorkerPool(threads);
  return *p;
}

WorkerPool::WorkerPool(int threads) {
  for (int i = 0; i < threads; ++i) {
    try {
      std::thread([this] { Run(); }).detach();
      ++threads_;
    } catch (const std::system_error&) {
      // The pool makes do with the workers already started; with none, Post refuses jobs that
      // nobody would run.
      break;
    }
  }
}

bool WorkerPool::Post(std::function<void()> job) {
  if (threads_ == 0) return false;
  {
    std::lock_guard lock(mutex_);
    jobs_.push_back(std::move(job));
  }
  wake_.notify_one();
  return true;
}

std::size_t WorkerPool::queued() const {
  std::lock_guard lock(mutex_);
  return jobs_.size();
}

void WorkerPool::Run() {
  for (;;) {
    std::function<void()> job;
    {
      std::unique_lock lock(mutex_);
      wake_.wait(lock, [this] { return !jobs_.empty(); });
      job = std::move(jobs_.front());
      jobs_.pop_front();
    }
    // Run unlocked, so a job may itself call Post. An exception leaving it would end the process.
    job();
  }
}

}  // namespace engine

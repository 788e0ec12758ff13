/*
 * Takes file writes off the calling thread: Write queues a job, one worker thread passes it to
 * AtomicFile, and failures wait in a list until Report logs them from the next Write or Flush. One
 * mutex guards the queue, the failures and the two flags. Without worker threads, Queue writes at
 * once and the rest works unchanged.
 */
#include "engine/services/BackgroundWriter.h"

#include <condition_variable>
#include <deque>
#include <mutex>
#include <thread>
#include <utility>
#include <vector>

#include "engine/core/Async.h"
#include "engine/core/Debug.h"
#include "engine/services/AtomicFile.h"

namespace engine {

namespace {

struct Job {
  std::string path;
  std::string text;
};

class Worker {
 public:
  ~Worker() {
    {
      std::lock_guard lock(mutex_);
      // Set under the lock, so the worker cannot miss it between testing its condition and going
      // to sleep. Run still writes what is queued before it returns, and join waits for that.
      stop_ = true;
    }
    wake_.notify_all();
    if (thread_.joinable()) thread_.join();
  }

  void Queue(std::string path, std::string text) {
    if constexpr (!kWorkerThreads) {
      // No worker: the write is made now (into the page's memory, which the
      // page then copies to its storage).
      std::string error;
      if (!AtomicFile::Write(path, text, &error)) {
        std::lock_guard lock(mutex_);
        failures_.push_back(path + " could not be saved (" + error + ")");
      }
      return;
    }
    {
      std::lock_guard lock(mutex_);
      if (!thread_.joinable()) thread_ = std::thread([this] { Run(); });
      bool replaced = false;
      // The newer text takes the older one's place in line: A1, B1, then A2 leaves A2, B1. A job
      // already being written is no longer in jobs_, so its newer text is queued behind it.
      for (Job& j : jobs_)
        if (j.path == path) {
          j.text = std::move(text);
          replaced = true;
          break;
        }
      if (!replaced) jobs_.push_back({std::move(path), std::move(text)});
    }
    wake_.notify_all();
  }

  void Flush() {
    std::unique_lock lock(mutex_);
    // The queue alone is not enough: Run takes a job out before writing it, and busy_ covers that
    // time.
    idle_.wait(lock, [this] { return jobs_.empty() && !busy_; });
  }

  int pending() {
    std::lock_guard lock(mutex_);
    return static_cast<int>(jobs_.size()) + (busy_ ? 1 : 0);
  }

  std::vector<std::string> TakeFailures() {
    std::lock_guard lock(mutex_);
    return std::exchange(failures_, {});
  }

 private:
  void Run() {
    std::unique_lock lock(mutex_);
    for (;;) {
      wake_.wait(lock, [this] { return stop_ || !jobs_.empty(); });
      if (jobs_.empty()) return;  // stopping with nothing left to write
      Job job = std::move(jobs_.front());
      jobs_.pop_front();
      busy_ = true;
      // Unlocked during the disk write, so Queue does not wait for it.
      lock.unlock();
      std::string error;
      const bool ok = AtomicFile::Write(job.path, job.text, &error);
      lock.lock();
      busy_ = false;
      if (!ok) failures_.push_back(job.path + " could not be saved (" + error + ")");
      if (jobs_.empty()) idle_.notify_all();
    }
  }

  std::mutex mutex_;
  std::condition_variable wake_, idle_;
  std::deque<Job> jobs_;
  std::vector<std::string> failures_;
  bool busy_ = false;
  bool stop_ = false;
  std::thread thread_;
};

Worker& W() {
  static Worker w;
  return w;
}

void Report() {
  // TakeFailures empties the list and frees the lock before anything is logged, so each failure is
  // reported once.
  for (const std::string& f : W().TakeFailures()) Debug::LogError("Saving: " + f);
}

}  // namespace

void BackgroundWriter::Write(std::string path, std::string text) {
  Report();
  W().Queue(std::move(path), std::move(text));
}

void BackgroundWriter::Flush() {
  W().Flush();
  Report();
}

int BackgroundWriter::pending() {
  return W().pending();
}

}  // namespace engine

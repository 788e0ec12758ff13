#pragma once
// AsyncOperation: the progress of an asynchronous scene load. The file is read
// and parsed on a worker thread; the objects are created on the main thread at
// the start of a later frame, and only then does isDone() turn true (so every
// object of the scene exists when a waiting task sees it done).
#include <string>

#include "engine/core/Delegate.h"

namespace engine {

class AsyncOperation {
 public:
  /// True once the scene's objects exist (or the load has failed).
  bool isDone() const { return done_; }
  /// 0 while reading, 0.9 once read, 1 when done.
  float progress() const { return progress_; }
  /// True when the load failed (the error line was logged); isDone() is true too.
  bool failed() const { return failed_; }
  const std::string& sceneName() const { return scene_; }

  /// Called once on the main thread when the operation becomes done (also when it failed).
  Event<void(AsyncOperation&)> completed;

 private:
  friend class SceneManager;
  std::string scene_;
  bool done_ = false;
  bool failed_ = false;
  float progress_ = 0;
};

}  // namespace engine

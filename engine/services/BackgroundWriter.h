#pragma once
// BackgroundWriter: atomic file writes (AtomicFile) on one worker thread, so
// the frame that saves pays only for handing the text over; flushing a small
// file to the disk can take many milliseconds on a phone.
//
// Writes happen in the order they were queued; a newer text for a path whose
// write has not begun replaces the older one. Flush waits until everything
// queued is on disk (entering the background, quitting, tests). A write that
// fails is reported as one error line on the main thread, at the next Write
// or Flush (log sinks are not called from the worker).
#include <string>

namespace engine {

class BackgroundWriter {
 public:
  /// Queues text for path; returns at once. Main thread.
  static void Write(std::string path, std::string text);
  /// Blocks until every queued write is done. Main thread.
  static void Flush();
  /// Writes queued or running right now.
  static int pending();
};

}  // namespace engine

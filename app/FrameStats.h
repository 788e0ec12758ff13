#pragma once
// FrameStats: what --stats prints at exit, the time from the process's start
// to the first frame and each frame's CPU time (update and render).
#include <vector>

namespace fablewick {

class FrameStats {
 public:
  /// Called after each frame with its CPU milliseconds; the first call also
  /// notes the time to the first frame.
  void Add(double updateMs, double renderMs);
  /// Prints one JSON line on stdout (frames: the engine's frame count).
  void Print(int frames) const;

 private:
  std::vector<double> updateMs_, renderMs_;
  double firstFrame_ = -1;  // seconds since the process started
};

}  // namespace fablewick

#pragma once
// Work beside the frames. Where the build has threads (the desktop and phone
// builds) it runs on a worker; the browser build is single-threaded (no
// cross-origin isolation asked of the host), and there the same work runs on
// the frame that first finds it ready, which is the next one.
#include <chrono>
#include <future>
#include <utility>

namespace engine {

#ifdef __EMSCRIPTEN__
inline constexpr bool kWorkerThreads = false;
#else
inline constexpr bool kWorkerThreads = true;
#endif

/// Starts f on a worker (or defers it to whoever first asks for the result).
template <class F>
auto RunBeside(F&& f) {
  return std::async(kWorkerThreads ? std::launch::async : std::launch::deferred,
                    std::forward<F>(f));
}

/// True when get() would not wait on another thread (done, or deferred).
template <class T>
bool IsReady(const std::future<T>& f) {
  return f.wait_for(std::chrono::seconds(0)) != std::future_status::timeout;
}

/// Lowers the calling worker thread's priority below the frames'; nothing
/// where there is no worker.
void LowerWorkerPriority();

}  // namespace engine

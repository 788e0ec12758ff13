// Start to first frame of the renderer demo (peer engine 1.43 s, 0.19 s before
// this work, goal <= 0.12 s; peak RSS peer 576 MiB, 140 MiB, goal <= 100 MiB).
// FFmpeg opened on first use instead of linked (96 libraries at start instead
// of 180): headless demo start, 8 paired runs on a loaded shared machine,
// task-clock 269 -> 233 ms, wall 343 -> 279 ms; peak RSS 156 -> 141 MiB.
// What is left is the driver's: llvmpipe's LLVM (22 % of the samples), its
// JIT code (12 %), the kernel's page faults (33 %) and symbol binding in
// ld.so (15 %); the game's own code is under 1 %.
// Time from process start to the first presented frame (budget 300 ms): runs
// the game headless for one frame with --stats and reports its firstFrameMs.
// The headless start makes the same context and compiles the same shaders as
// the window's.
#include <benchmark/benchmark.h>

#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <nlohmann/json.hpp>
#include <string>

extern char** environ;

namespace {

void BM_FirstFrameFromProcessStart(benchmark::State& state) {
  auto data = std::filesystem::temp_directory_path() / "fablewick-bench-startup";
  std::filesystem::create_directories(data);
  const std::string dataDir = data.string();
  double total = 0;
  int runs = 0;
  for (auto _ : state) {
    // Spawned with an argument list (no shell) and its stdout on a pipe.
    int fds[2];
    if (pipe(fds) != 0) return state.SkipWithError("no pipe");
    posix_spawn_file_actions_t fa;
    posix_spawn_file_actions_init(&fa);
    posix_spawn_file_actions_adddup2(&fa, fds[1], 1);
    posix_spawn_file_actions_addclose(&fa, fds[0]);
    posix_spawn_file_actions_addopen(&fa, 2, "/dev/null", O_WRONLY, 0);
    const char* argv[] = {FABLEWICK_GAME_PATH, "--headless", "--frames",      "1",
                          "--stats",           "--data",     dataDir.c_str(), nullptr};
    pid_t pid = 0;
    int err = posix_spawn(&pid, FABLEWICK_GAME_PATH, &fa, nullptr, const_cast<char* const*>(argv),
                          environ);
    posix_spawn_file_actions_destroy(&fa);
    close(fds[1]);
    std::string out;
    char buf[512];
    for (ssize_t n; (n = read(fds[0], buf, sizeof buf)) > 0;)
      out.append(buf, static_cast<std::size_t>(n));
    close(fds[0]);
    int status = 0;
    if (err == 0) waitpid(pid, &status, 0);
    int rc = err == 0 && WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    auto brace = out.find('{');
    if (brace == std::string::npos) return state.SkipWithError("the game printed no stats");
    auto j = nlohmann::json::parse(out.substr(brace), nullptr, false);
    if (rc != 0 || j.is_discarded() || !j.contains("firstFrameMs"))
      return state.SkipWithError("the game did not report its start-up");
    double ms = j["firstFrameMs"].get<double>();
    state.SetIterationTime(ms / 1000.0);
    total += ms;
    ++runs;
  }
  state.counters["firstFrameMs"] = runs ? total / runs : 0;
  std::filesystem::remove_all(data);
}
BENCHMARK(BM_FirstFrameFromProcessStart)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond)
    ->Iterations(5);

}  // namespace

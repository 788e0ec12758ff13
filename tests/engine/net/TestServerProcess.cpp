/*
 * Runs a Python script as a child process and ties its life to an object. The constructor makes a
 * temporary folder, forks, points the child's stdout at a pipe and its stderr at a log file, then
 * blocks until the script prints its port or the wait fails. A failed start leaves the port at 0
 * and a reason in startError_, so callers must check running() before they use the server. The
 * destructor stops and reaps the child before it deletes the folder.
 */
#include "tests/engine/net/TestServerProcess.h"

#include <fcntl.h>
#include <poll.h>
#include <sys/prctl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <atomic>
#include <csignal>
#include <fstream>
#include <random>
#include <sstream>

namespace fablewick::testing {
namespace {

// The Debian interpreter: the one that can import Debian's Python packages.
constexpr const char* kPython = "/usr/bin/python3";

constexpr int kStartTimeoutMs = 10000;

// The process id, a random number and a counter keep folders apart, both between servers in one
// process and between test processes running side by side.
std::filesystem::path MakeBase(const std::string& name) {
  static std::atomic<int> counter{0};
  std::random_device rd;
  auto dir = std::filesystem::temp_directory_path() /
             ("fablewick-" + name + "-" + std::to_string(getpid()) + "-" + std::to_string(rd()) +
              "-" + std::to_string(counter++));
  std::filesystem::create_directories(dir / "root");
  return dir;
}

}  // namespace

TestServerProcess::TestServerProcess(const std::string& name, const char* script,
                                     std::vector<std::string> args, int stopSignal)
    : base_(MakeBase(name)), root_(base_ / "root"), stopSignal_(stopSignal) {
  int out[2];
  // With O_CLOEXEC both pipe ends close at exec in the child. The copy that dup2 puts on stdout
  // does not inherit the flag, so the script can still print through it.
  if (pipe2(out, O_CLOEXEC) != 0) {
    startError_ = "pipe failed";
    return;
  }
  std::string log = (base_ / "server.log").string();
  std::string root = root_.string();
  // Built before the fork: the child may not allocate.
  std::vector<char*> argv{const_cast<char*>(kPython), const_cast<char*>("-c"),
                          const_cast<char*>(script), root.data()};
  for (auto& a : args) argv.push_back(a.data());
  argv.push_back(nullptr);
  pid_t parent = getpid();
  pid_ = fork();
  if (pid_ == 0) {
    // Child: only async-signal-safe calls until exec.
    prctl(PR_SET_PDEATHSIG, SIGKILL);
    // If the parent died between fork and prctl, the death signal would not come; a changed parent
    // id reveals that case.
    if (getppid() != parent) _exit(126);
    int err = open(log.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
    int in = open("/dev/null", O_RDONLY);
    if (err < 0 || in < 0) _exit(126);
    dup2(in, 0);
    dup2(out[1], 1);
    dup2(err, 2);
    execv(kPython, argv.data());
    _exit(127);
  }
  // The parent must drop its write end, or read would not see end of file when the child dies
  // before printing.
  close(out[1]);
  if (pid_ < 0) {
    close(out[0]);
    startError_ = "fork failed";
    return;
  }
  std::string line;
  pollfd waitFor{out[0], POLLIN, 0};
  // The port may arrive in pieces, so chunks are gathered until a newline. A timeout, end of file
  // or error leaves the line without one, and the port stays 0.
  while (line.find('\n') == std::string::npos && poll(&waitFor, 1, kStartTimeoutMs) > 0) {
    char buf[64];
    ssize_t n = read(out[0], buf, sizeof buf);
    if (n <= 0) break;
    line.append(buf, static_cast<std::size_t>(n));
  }
  close(out[0]);
  try {
    // stoi stops at the newline, so "40123\n" gives 40123; text that is no number throws and
    // counts as a failed start.
    if (line.find('\n') != std::string::npos) port_ = std::stoi(line);
  } catch (const std::exception&) {
    port_ = 0;
  }
  if (port_ == 0)
    startError_ = std::string(kPython) + " " + name + " server did not start: " + ServerLog();
}

TestServerProcess::~TestServerProcess() {
  if (pid_ > 0) {
    kill(pid_, stopSignal_);
    int status = 0;
    // Waiting reaps the child, and also ensures that it no longer writes to the log when the
    // folder is removed.
    waitpid(pid_, &status, 0);
  }
  std::error_code ec;
  std::filesystem::remove_all(base_, ec);
}

std::string TestServerProcess::ServerLog() const {
  std::ifstream in(base_ / "server.log");
  std::stringstream text;
  text << in.rdbuf();
  return text.str();
}

}  // namespace fablewick::testing

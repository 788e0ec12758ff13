#pragma once
// A Python server script run as a child process for tests, on 127.0.0.1 with a
// port the system picks: the script prints the port once it listens. Its
// stderr goes to a log in a temporary folder, which also holds the folder it
// serves. Stopped and its folder removed with the object; it also dies with
// the test process.
#include <sys/types.h>

#include <filesystem>
#include <string>
#include <vector>

namespace fablewick::testing {

class TestServerProcess {
 public:
  TestServerProcess(const TestServerProcess&) = delete;
  TestServerProcess& operator=(const TestServerProcess&) = delete;

  /// Whether the server is up; if not, why is in startError().
  bool running() const { return port_ != 0; }
  const std::string& startError() const { return startError_; }
  /// 0 if the server did not start.
  int port() const { return port_; }
  /// The folder handed to the script as its first argument.
  const std::filesystem::path& root() const { return root_; }
  /// What the script has written to stderr so far.
  std::string ServerLog() const;

 protected:
  /// Runs `python3 -c script root args...`; name goes into the temporary
  /// folder's name and into startError(), stopSignal is sent when it goes.
  TestServerProcess(const std::string& name, const char* script, std::vector<std::string> args,
                    int stopSignal);
  ~TestServerProcess();

 private:
  std::filesystem::path base_;
  std::filesystem::path root_;
  pid_t pid_ = -1;
  int port_ = 0;
  int stopSignal_;
  std::string startError_;
};

}  // namespace fablewick::testing

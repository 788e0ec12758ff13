#pragma once
// A real FTP server for tests: Debian's pyftpdlib on 127.0.0.1, one user with a
// password on a temporary folder. The port is picked by the system and read
// back from the server, which is listening once it has printed it. Stopped and
// its folder removed when the object goes; it also dies with the test process.
#include <sys/types.h>

#include <filesystem>
#include <string>

namespace fablewick::testing {

class FtpTestServer {
 public:
  FtpTestServer(const std::string& user, const std::string& password);
  ~FtpTestServer();
  FtpTestServer(const FtpTestServer&) = delete;
  FtpTestServer& operator=(const FtpTestServer&) = delete;

  /// Whether the server is up; if not, why is in startError().
  bool running() const { return port_ != 0; }
  const std::string& startError() const { return startError_; }
  /// "ftp://127.0.0.1:<port>", no trailing "/".
  std::string url() const;
  /// The folder the user logs into.
  const std::filesystem::path& root() const { return root_; }
  /// What the server has logged so far (one line per login, transfer, ...).
  std::string ServerLog() const;

 private:
  std::filesystem::path base_;
  std::filesystem::path root_;
  pid_t pid_ = -1;
  int port_ = 0;
  std::string startError_;
};

/// A local TCP port that refuses connections: bound, never listening, for as
/// long as the object lives.
class ClosedPort {
 public:
  ClosedPort();
  ~ClosedPort();
  ClosedPort(const ClosedPort&) = delete;
  ClosedPort& operator=(const ClosedPort&) = delete;
  int port() const { return port_; }

 private:
  int socket_ = -1;
  int port_ = 0;
};

}  // namespace fablewick::testing

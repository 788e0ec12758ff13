#pragma once
// A real FTP server for tests: Debian's pyftpdlib on 127.0.0.1, one user with a
// password on a temporary folder. The port is picked by the system and read
// back from the server, which is listening once it has printed it. Stopped and
// its folder removed when the object goes; it also dies with the test process.
#include <filesystem>
#include <string>

#include "tests/engine/net/TestServerProcess.h"

namespace fablewick::testing {

class FtpTestServer {
 public:
  FtpTestServer(const std::string& user, const std::string& password);
  FtpTestServer(const FtpTestServer&) = delete;
  FtpTestServer& operator=(const FtpTestServer&) = delete;

  /// Whether the server is up; if not, why is in startError().
  bool running() const { return server_.port() != 0; }
  const std::string& startError() const { return server_.startError(); }
  /// "ftp://127.0.0.1:<port>", no trailing "/".
  std::string url() const;
  /// The folder the user logs into.
  const std::filesystem::path& root() const { return server_.root(); }
  /// What the server has logged so far (one line per login, transfer, ...).
  std::string ServerLog() const { return server_.ServerLog(); }

 private:
  TestServerProcess server_;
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

#pragma once
// A real FTP server for tests: Debian's pyftpdlib on 127.0.0.1, one user with a
// password on a temporary folder. The port is picked by the system and read
// back from the server, which is listening once it has printed it. Stopped and
// its folder removed when the object goes; it also dies with the test process.
#include <filesystem>
#include <string>

#include "tests/engine/net/TestServerProcess.h"

namespace fablewick::testing {

class FtpTestServer : public TestServerProcess {
 public:
  /// root() is the folder the user logs into; ServerLog() has a line per
  /// login, transfer, ...
  FtpTestServer(const std::string& user, const std::string& password);
  /// "ftp://127.0.0.1:<port>", no trailing "/".
  std::string url() const;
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

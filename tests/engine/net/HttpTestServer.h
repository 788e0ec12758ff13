#pragma once
// A real HTTP server for tests: Python's http.server on 127.0.0.1 serving a
// temporary folder, on a port the system picks (read back once it listens).
// GET /__stall/... answers nothing for 30 s (timeouts). Stopped and its folder
// removed with the object; it also dies with the test process.
#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

#include "tests/engine/net/TestServerProcess.h"

namespace fablewick::testing {

class HttpTestServer : public TestServerProcess {
 public:
  HttpTestServer();
  /// "http://127.0.0.1:<port>/" (with the trailing "/").
  std::string url() const;
  /// Writes a file under root(), the folder served at "/" (folders made as
  /// needed).
  void Put(const std::string& relative, const std::string& bytes) const;
  void Put(const std::string& relative, const std::vector<std::uint8_t>& bytes) const;
  void Remove(const std::string& relative) const;
  /// Empties the served folder and forgets the requests so far (a server
  /// shared by several fixtures in one process).
  void Clear();
  /// GET requests the server has answered or started for path ("/a.txt"),
  /// since the start or the last Clear().
  int Requests(const std::string& path) const;

 private:
  std::size_t logStart_ = 0;
};

}  // namespace fablewick::testing

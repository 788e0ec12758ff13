/*
 * Serves files over HTTP to tests by handing a Python script to the base class, which runs it as a
 * child process and reads back the port. Files are put and removed straight on disk in the served
 * folder, so the next GET sees the change without a word to the server. Request counts come from
 * the log: the script writes one GET line to stderr as a request starts, and the count reads those
 * lines from an offset that clearing the server moves forward.
 */
#include "tests/engine/net/HttpTestServer.h"

#include <csignal>
#include <fstream>
#include <sstream>

namespace fablewick::testing {
namespace {

// Each request is logged on a line of its own as it starts, so a test can
// count GETs even of a stalled one.
constexpr const char* kServerScript = R"(
import sys, time
from functools import partial
from http.server import ThreadingHTTPServer, SimpleHTTPRequestHandler
root = sys.argv[1]
class Handler(SimpleHTTPRequestHandler):
    def do_GET(self):
        sys.stderr.write("GET %s\n" % self.path); sys.stderr.flush()
        if self.path.startswith("/__stall"):
            time.sleep(30)
            return
        super().do_GET()
    def log_message(self, fmt, *args):
        pass
ThreadingHTTPServer.daemon_threads = True
server = ThreadingHTTPServer(("127.0.0.1", 0), partial(Handler, directory=root))
print(server.server_address[1], flush=True)
server.serve_forever()
)";

}  // namespace

// SIGKILL ends the script at once, even with a handler thread asleep in a stalled request, so the
// base destructor does not linger in waitpid.
HttpTestServer::HttpTestServer() : TestServerProcess("http", kServerScript, {}, SIGKILL) {}

std::string HttpTestServer::url() const {
  return "http://127.0.0.1:" + std::to_string(port()) + "/";
}

void HttpTestServer::Put(const std::string& relative, const std::string& bytes) const {
  auto p = root() / relative;
  std::filesystem::create_directories(p.parent_path());
  // The temporary stream closes at the end of the statement, so the bytes have left its buffer
  // before a test asks for the file.
  std::ofstream(p, std::ios::binary | std::ios::trunc)
      .write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
}

void HttpTestServer::Put(const std::string& relative,
                         const std::vector<std::uint8_t>& bytes) const {
  Put(relative, std::string(bytes.begin(), bytes.end()));
}

void HttpTestServer::Remove(const std::string& relative) const {
  std::error_code ec;
  std::filesystem::remove(root() / relative, ec);
}

void HttpTestServer::Clear() {
  std::error_code ec;
  for (const auto& e : std::filesystem::directory_iterator(root(), ec))
    std::filesystem::remove_all(e.path(), ec);
  // The log is not truncated, since the server still has it open; with 120 bytes logged, later
  // counts start at byte 120.
  logStart_ = ServerLog().size();
}

int HttpTestServer::Requests(const std::string& path) const {
  std::istringstream in(ServerLog().substr(logStart_));
  std::string line;
  int n = 0;
  // The whole line must match, so a GET of "/a.txt?x=1" does not count for "/a.txt".
  while (std::getline(in, line))
    if (line == "GET " + path) ++n;
  return n;
}

}  // namespace fablewick::testing

#include "tests/engine/net/HttpTestServer.h"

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

constexpr const char* kPython = "/usr/bin/python3";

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

constexpr int kStartTimeoutMs = 10000;

std::filesystem::path MakeBase() {
  static std::atomic<int> counter{0};
  std::random_device rd;
  auto dir = std::filesystem::temp_directory_path() /
             ("fablewick-http-" + std::to_string(getpid()) + "-" + std::to_string(rd()) + "-" +
              std::to_string(counter++));
  std::filesystem::create_directories(dir / "root");
  return dir;
}

}  // namespace

HttpTestServer::HttpTestServer() : base_(MakeBase()), root_(base_ / "root") {
  int out[2];
  if (pipe2(out, O_CLOEXEC) != 0) {
    startError_ = "pipe failed";
    return;
  }
  std::string log = (base_ / "server.log").string();
  std::string root = root_.string();
  pid_t parent = getpid();
  pid_ = fork();
  if (pid_ == 0) {
    // Child: only async-signal-safe calls until exec.
    prctl(PR_SET_PDEATHSIG, SIGKILL);
    if (getppid() != parent) _exit(126);
    int err = open(log.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
    int in = open("/dev/null", O_RDONLY);
    if (err < 0 || in < 0) _exit(126);
    dup2(in, 0);
    dup2(out[1], 1);
    dup2(err, 2);
    execl(kPython, kPython, "-c", kServerScript, root.c_str(), static_cast<char*>(nullptr));
    _exit(127);
  }
  close(out[1]);
  if (pid_ < 0) {
    close(out[0]);
    startError_ = "fork failed";
    return;
  }
  std::string line;
  pollfd waitFor{out[0], POLLIN, 0};
  while (line.find('\n') == std::string::npos && poll(&waitFor, 1, kStartTimeoutMs) > 0) {
    char buf[64];
    ssize_t n = read(out[0], buf, sizeof buf);
    if (n <= 0) break;
    line.append(buf, static_cast<std::size_t>(n));
  }
  close(out[0]);
  try {
    if (line.find('\n') != std::string::npos) port_ = std::stoi(line);
  } catch (const std::exception&) {
    port_ = 0;
  }
  if (port_ == 0) startError_ = std::string(kPython) + " http.server did not start: " + ServerLog();
}

HttpTestServer::~HttpTestServer() {
  if (pid_ > 0) {
    kill(pid_, SIGKILL);
    int status = 0;
    waitpid(pid_, &status, 0);
  }
  std::error_code ec;
  std::filesystem::remove_all(base_, ec);
}

std::string HttpTestServer::url() const {
  return "http://127.0.0.1:" + std::to_string(port_) + "/";
}

void HttpTestServer::Put(const std::string& relative, const std::string& bytes) const {
  auto p = root_ / relative;
  std::filesystem::create_directories(p.parent_path());
  std::ofstream(p, std::ios::binary | std::ios::trunc)
      .write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
}

void HttpTestServer::Put(const std::string& relative,
                         const std::vector<std::uint8_t>& bytes) const {
  Put(relative, std::string(bytes.begin(), bytes.end()));
}

void HttpTestServer::Remove(const std::string& relative) const {
  std::error_code ec;
  std::filesystem::remove(root_ / relative, ec);
}

void HttpTestServer::Clear() {
  std::error_code ec;
  for (const auto& e : std::filesystem::directory_iterator(root_, ec))
    std::filesystem::remove_all(e.path(), ec);
  logStart_ = ServerLog().size();
}

int HttpTestServer::Requests(const std::string& path) const {
  std::istringstream in(ServerLog().substr(logStart_));
  std::string line;
  int n = 0;
  while (std::getline(in, line))
    if (line == "GET " + path) ++n;
  return n;
}

std::string HttpTestServer::ServerLog() const {
  std::ifstream in(base_ / "server.log");
  std::stringstream text;
  text << in.rdbuf();
  return text.str();
}

}  // namespace fablewick::testing

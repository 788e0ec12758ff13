#include "tests/src/ftp/FtpTestServer.h"

#include <arpa/inet.h>
#include <fcntl.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/prctl.h>
#include <sys/socket.h>
#include <sys/wait.h>
#include <unistd.h>

#include <atomic>
#include <csignal>
#include <fstream>
#include <random>
#include <sstream>

namespace fablewick::testing {
namespace {

// The Debian interpreter: the one that can import Debian's python3-pyftpdlib.
constexpr const char* kPython = "/usr/bin/python3";

// Failed logins answer at once (the default waits 3 s), and the chosen port is
// printed once the socket listens.
constexpr const char* kServerScript = R"(
import sys
from pyftpdlib.authorizers import DummyAuthorizer
from pyftpdlib.handlers import FTPHandler
from pyftpdlib.servers import FTPServer
root, user, password = sys.argv[1:4]
authorizer = DummyAuthorizer()
authorizer.add_user(user, password, root, perm="elradfmwMT")
FTPHandler.authorizer = authorizer
FTPHandler.auth_failed_timeout = 0
server = FTPServer(("127.0.0.1", 0), FTPHandler)
print(server.socket.getsockname()[1], flush=True)
server.serve_forever()
)";

constexpr int kStartTimeoutMs = 10000;

std::filesystem::path MakeBase() {
  static std::atomic<int> counter{0};
  std::random_device rd;
  auto dir = std::filesystem::temp_directory_path() /
             ("fablewick-ftp-" + std::to_string(getpid()) + "-" + std::to_string(rd()) + "-" +
              std::to_string(counter++));
  std::filesystem::create_directories(dir / "root");
  return dir;
}

}  // namespace

FtpTestServer::FtpTestServer(const std::string& user, const std::string& password)
    : base_(MakeBase()), root_(base_ / "root") {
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
    execl(kPython, kPython, "-c", kServerScript, root.c_str(), user.c_str(), password.c_str(),
          static_cast<char*>(nullptr));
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
  if (port_ == 0)
    startError_ = kPython + std::string(" with pyftpdlib did not start: ") + ServerLog();
}

FtpTestServer::~FtpTestServer() {
  if (pid_ > 0) {
    kill(pid_, SIGTERM);
    int status = 0;
    waitpid(pid_, &status, 0);
  }
  std::error_code ec;
  std::filesystem::remove_all(base_, ec);
}

std::string FtpTestServer::url() const {
  return "ftp://127.0.0.1:" + std::to_string(port_);
}

std::string FtpTestServer::ServerLog() const {
  std::ifstream in(base_ / "server.log");
  std::stringstream text;
  text << in.rdbuf();
  return text.str();
}

ClosedPort::ClosedPort() {
  socket_ = socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
  sockaddr_in addr{};
  addr.sin_family = AF_INET;
  addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  addr.sin_port = 0;
  socklen_t len = sizeof addr;
  if (socket_ >= 0 && bind(socket_, reinterpret_cast<sockaddr*>(&addr), sizeof addr) == 0 &&
      getsockname(socket_, reinterpret_cast<sockaddr*>(&addr), &len) == 0)
    port_ = ntohs(addr.sin_port);
}

ClosedPort::~ClosedPort() {
  if (socket_ >= 0) close(socket_);
}

}  // namespace fablewick::testing

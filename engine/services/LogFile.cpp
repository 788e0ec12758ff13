#include "engine/services/LogFile.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>

namespace engine {

LogFile::LogFile(std::string path, std::uintmax_t maxBytes, int keep)
    : path_(std::move(path)), maxBytes_(maxBytes), keep_(keep) {
  Open();
  if (ok() && size_ >= maxBytes_) Rotate();
}

LogFile::~LogFile() {
  if (fd_ >= 0) ::close(fd_);
}

void LogFile::Open() {
  fd_ = ::open(path_.c_str(), O_WRONLY | O_CREAT | O_APPEND | O_NOFOLLOW | O_CLOEXEC, 0600);
  struct stat st {};
  // Only a regular file: appending to a FIFO or a device could block or go anywhere.
  if (fd_ >= 0 && (::fstat(fd_, &st) != 0 || !S_ISREG(st.st_mode))) {
    ::close(fd_);
    fd_ = -1;
  }
  size_ = fd_ >= 0 ? static_cast<std::uintmax_t>(st.st_size) : 0;
}

void LogFile::Rotate() {
  ::close(fd_);
  fd_ = -1;
  auto copy = [this](int n) { return path_ + "." + std::to_string(n); };
  ::unlink(copy(keep_).c_str());
  for (int n = keep_ - 1; n >= 1; --n) std::rename(copy(n).c_str(), copy(n + 1).c_str());
  if (keep_ > 0)
    std::rename(path_.c_str(), copy(1).c_str());
  else
    ::unlink(path_.c_str());
  Open();
}

void LogFile::Write(std::string_view text) {
  std::lock_guard lock(mutex_);
  if (fd_ < 0) return;
  std::string line(text);
  line += '\n';
  if (size_ > 0 && size_ + line.size() > maxBytes_) {
    Rotate();
    if (fd_ < 0) return;
  }
  std::size_t done = 0;
  while (done < line.size()) {
    const ssize_t n = ::write(fd_, line.data() + done, line.size() - done);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) break;  // a full disk: the game goes on without its log
    done += static_cast<std::size_t>(n);
  }
  size_ += done;
}

}  // namespace engine

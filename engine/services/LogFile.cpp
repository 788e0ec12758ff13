/*
 * Appends lines to a log through AppendFile and counts its bytes in size_, so Write knows when to
 * call Rotate, which renames the files and reopens the log.
 */
#include "engine/services/LogFile.h"

#include <unistd.h>

#include <cstdio>

#include "engine/services/AppendFile.h"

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
  std::string why;
  fd_ = AppendFile::Open(path_, size_, why);
}

void LogFile::Rotate() {
  ::close(fd_);
  fd_ = -1;
  auto copy = [this](int n) { return path_ + "." + std::to_string(n); };
  ::unlink(copy(keep_).c_str());
  // Highest number first, so no copy overwrites one still to be moved: with keep 3, .2 becomes .3,
  // then .1 becomes .2.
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
  // With a cap of 100 and 90 used, 10 bytes still fit; 11 rotate first.
  if (size_ > 0 && size_ + line.size() > maxBytes_) {
    Rotate();
    if (fd_ < 0) return;
  }
  // A full disk: the game goes on without its log (counted all the same, so
  // the cap only comes sooner).
  AppendFile::Write(fd_, line);
  size_ += line.size();
}

}  // namespace engine

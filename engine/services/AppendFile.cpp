/*
 * Opens a log-like file for appending and writes text to it in full. Both functions keep no state:
 * the caller owns the descriptor Open returns, passes it to Write and closes it.
 */
#include "engine/services/AppendFile.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

namespace engine {

int AppendFile::Open(const std::string& path, std::uintmax_t& size, std::string& why) {
  size = 0;
  // Non-blocking: opening a FIFO to write would otherwise wait for a reader.
  const int fd = ::open(path.c_str(),
                        O_WRONLY | O_APPEND | O_CREAT | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC, 0600);
  if (fd < 0) {
    // A FIFO without a reader fails here with ENXIO.
    why = errno == ENXIO ? "it is not a regular file" : std::strerror(errno);
    return -1;
  }
  struct stat st {};
  if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
    ::close(fd);
    why = "it is not a regular file";
    return -1;
  }
  size = static_cast<std::uintmax_t>(st.st_size);
  return fd;
}

std::string AppendFile::Write(int fd, std::string_view text) {
  // write may take only part: of 10 bytes it takes 6, the next round sends the last 4.
  std::size_t done = 0;
  while (done < text.size()) {
    const ssize_t n = ::write(fd, text.data() + done, text.size() - done);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) return std::strerror(n < 0 ? errno : ENOSPC);
    done += static_cast<std::size_t>(n);
  }
  return "";
}

}  // namespace engine

/*
 * Reads a whole file under a size cap into a string or a byte vector; both Read overloads share
 * ReadInto. It opens the file, checks type and size on the open descriptor, then reads to the end.
 * The buffer holds data only when the result is Read.
 */
#include "engine/services/DataFile.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>

namespace engine {

namespace {
template <class Bytes>
DataFile::Result ReadInto(const std::string& path, std::uintmax_t maxBytes, Bytes& bytes,
                          std::string& why) {
  bytes.clear();
  // Non-blocking, so a FIFO in the file's place opens at once (then refused).
  const int fd = ::open(path.c_str(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC);
  if (fd < 0) {
    const int err = errno;
    // ENOENT also covers a missing folder on the way; why is left untouched.
    if (err == ENOENT) return DataFile::Result::Absent;
    why = err == ELOOP ? "it is a link, not a file" : std::strerror(err);
    return DataFile::Result::Unreadable;
  }
  struct stat st {};
  if (::fstat(fd, &st) != 0) {
    // Taken before close, which may change errno.
    why = std::strerror(errno);
    ::close(fd);
    return DataFile::Result::Unreadable;
  }
  if (!S_ISREG(st.st_mode)) {
    why = S_ISDIR(st.st_mode) ? "it is a folder, not a file" : "it is not a regular file";
    ::close(fd);
    return DataFile::Result::Unreadable;
  }
  if (static_cast<std::uintmax_t>(st.st_size) > maxBytes) {
    why = "it is far too large (" + std::to_string(st.st_size) + " bytes)";
    ::close(fd);
    return DataFile::Result::TooLarge;
  }
  bytes.resize(static_cast<std::size_t>(st.st_size));
  std::size_t done = 0;
  for (;;) {
    // One byte past the size it had: a file still growing is read to the cap only.
    if (done == bytes.size()) {
      if (bytes.size() > maxBytes) {
        why = "it is far too large (over " + std::to_string(maxBytes) + " bytes)";
        ::close(fd);
        bytes.clear();
        return DataFile::Result::TooLarge;
      }
      // Room is needed even when the expected size is reached, as a read of 0 bytes would look
      // like the end of the file. With a cap of 10, a 10-byte file grows the buffer to 11: reading
      // 0 more means it is whole, while an 11th byte fills the buffer and gives TooLarge.
      bytes.resize(std::min<std::uintmax_t>(maxBytes + 1, done + 4096 + done / 2));
    }
    const ssize_t n = ::read(fd, bytes.data() + done, bytes.size() - done);
    if (n == 0) break;
    if (n < 0) {
      if (errno == EINTR) continue;
      why = std::strerror(errno);
      ::close(fd);
      bytes.clear();
      return DataFile::Result::Unreadable;
    }
    done += static_cast<std::size_t>(n);
  }
  ::close(fd);
  // Cuts off the spare room, and fits the buffer to a file that shrank meanwhile.
  bytes.resize(done);
  return DataFile::Result::Read;
}
}  // namespace

DataFile::Result DataFile::Read(const std::string& path, std::uintmax_t maxBytes,
                                std::string& bytes, std::string& why) {
  return ReadInto(path, maxBytes, bytes, why);
}

DataFile::Result DataFile::Read(const std::string& path, std::uintmax_t maxBytes,
                                std::vector<std::uint8_t>& bytes, std::string& why) {
  return ReadInto(path, maxBytes, bytes, why);
}

}  // namespace engine

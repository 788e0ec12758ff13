/*
 * Holds a folder by an flock on a file inside it, from a successful Take until the object is
 * destroyed.
 */
#include "engine/services/DataFolderLock.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

namespace engine {

DataFolderLock::~DataFolderLock() {
  if (fd_ >= 0) ::close(fd_);
}

bool DataFolderLock::Take(const std::string& folder, std::string& why) {
  // Opening the file again would make a second lock that conflicts with our own.
  if (fd_ >= 0) return true;
  const std::string file = folder + "/" + kFileName;
  const int fd = ::open(file.c_str(), O_RDWR | O_CREAT | O_NOFOLLOW | O_CLOEXEC, 0600);
  struct stat st {};
  if (fd < 0 || ::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
    why = "the lock file " + file + " cannot be made (" +
          (fd < 0 ? std::strerror(errno) : "it is not a regular file") + ")";
    if (fd >= 0) ::close(fd);
    return false;
  }
  int rc;
  // LOCK_NB makes a lock held elsewhere fail at once instead of waiting.
  do rc = ::flock(fd, LOCK_EX | LOCK_NB);
  while (rc != 0 && errno == EINTR);
  if (rc != 0) {
    why = errno == EWOULDBLOCK ? "another copy of the game is using it"
                               : std::string("it cannot be locked (") + std::strerror(errno) + ")";
    ::close(fd);
    return false;
  }
  // Stored only once locked, so held() never speaks too early.
  fd_ = fd;
  return true;
}

}  // namespace engine

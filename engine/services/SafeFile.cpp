#include "engine/services/SafeFile.h"

#include <cerrno>
#include <cstdio>
#include <cstring>

#include <fcntl.h>
#include <unistd.h>

#include "engine/services/SystemServices.h"

namespace engine {

namespace {
std::string Why(const char* what, const std::filesystem::path& p, int err) {
  return std::string(what) + " " + p.string() + ": " + std::strerror(err);
}
}  // namespace

std::string SafeFile::WriteNew(const std::filesystem::path& temporary,
                               const std::filesystem::path& destination,
                               const std::vector<std::uint8_t>& bytes) {
  const int fd =
      ::open(temporary.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0644);
  if (fd < 0) return Why("cannot create", temporary, errno);
  std::size_t done = 0;
  int err = 0;
  while (done < bytes.size()) {
    const ssize_t n = ::write(fd, bytes.data() + done, bytes.size() - done);
    if (n < 0) {
      if (errno == EINTR) continue;
      err = errno;
      break;
    }
    done += static_cast<std::size_t>(n);
  }
  // On disk before it gets its name, so the name never shows an empty file.
  if (!err && ::fsync(fd) != 0) err = errno;
  if (::close(fd) != 0 && !err) err = errno;
  if (err) {
    ::unlink(temporary.c_str());
    return Why("cannot write", temporary, err);
  }
  std::string why = MoveNew(temporary, destination);
  if (!why.empty()) ::unlink(temporary.c_str());
  return why;
}

std::string SafeFile::MoveNew(const std::filesystem::path& from, const std::filesystem::path& to) {
  // A rename that refuses to replace; where the file system cannot do that,
  // a hard link, which fails on an existing name just the same.
  int err = system::RenameNoReplace(from, to);
  if (err == 0) return {};
  if (err == EINVAL || err == ENOSYS || err == ENOTSUP) {
    if (::link(from.c_str(), to.c_str()) == 0) {
      ::unlink(from.c_str());
      return {};
    }
    err = errno;
  }
  return Why("cannot name", to, err);
}

}  // namespace engine

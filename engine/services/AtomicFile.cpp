#include "engine/services/AtomicFile.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <filesystem>

namespace engine {

namespace {
void Fail(std::string* error, const std::string& what) {
  if (error) *error = what + ": " + std::strerror(errno);
}
}  // namespace

bool AtomicFile::Write(const std::string& path, std::string_view text, std::string* error) {
  const std::string tmp = path + ".tmp";
  int fd = ::open(tmp.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0600);
  if (fd < 0) {
    Fail(error, "cannot create " + tmp);
    return false;
  }
  bool ok = true;
  std::size_t done = 0;
  while (ok && done < text.size()) {
    ssize_t n = ::write(fd, text.data() + done, text.size() - done);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) {
      Fail(error, "cannot write " + tmp);
      ok = false;
    } else {
      done += static_cast<std::size_t>(n);
    }
  }
  // On disk before the rename, so the rename never exposes an empty file.
  if (ok && ::fsync(fd) != 0) {
    Fail(error, "cannot flush " + tmp);
    ok = false;
  }
  ::close(fd);
  if (ok && std::rename(tmp.c_str(), path.c_str()) != 0) {
    Fail(error, "cannot rename " + tmp + " to " + path);
    ok = false;
  }
  if (!ok) {
    std::remove(tmp.c_str());
    return false;
  }
  // The rename itself survives a power cut only once the folder is flushed.
  const std::string folder = std::filesystem::path(path).parent_path().string();
  int dir = ::open(folder.empty() ? "." : folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (dir >= 0) {
    ::fsync(dir);
    ::close(dir);
  }
  return true;
}

std::string AtomicFile::KeepAside(const std::string& path) {
  for (int n = 1; n < 1000; ++n) {
    std::string aside = path + ".corrupt" + (n == 1 ? "" : "." + std::to_string(n));
    // link fails when the name is taken, so an earlier backup is never replaced.
    if (::link(path.c_str(), aside.c_str()) == 0) {
      ::unlink(path.c_str());
      return aside;
    }
    if (errno == EEXIST) continue;
    // A file system without hard links: look before renaming instead.
    std::error_code ec;
    if (std::filesystem::exists(aside, ec)) continue;
    if (std::rename(path.c_str(), aside.c_str()) == 0) return aside;
    break;
  }
  return "";
}

}  // namespace engine

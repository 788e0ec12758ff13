#include "engine/services/AtomicFile.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <random>

namespace engine {

namespace {
void Fail(std::string* error, const std::string& what, int err) {
  if (error) *error = what + ": " + std::strerror(err);
}

constexpr int kTagLength = 16;

std::string RandomTag() {
  static thread_local std::mt19937_64 gen{std::random_device{}()};
  static const char kHex[] = "0123456789abcdef";
  std::string tag(kTagLength, '0');
  std::uint64_t bits = gen();
  for (char& c : tag) {
    c = kHex[bits & 15];
    bits >>= 4;
  }
  return tag;
}

bool IsHex(std::string_view s) {
  for (char c : s)
    if (!((c >= '0' && c <= '9') || (c >= 'a' && c <= 'f'))) return false;
  return true;
}
}  // namespace

bool AtomicFile::IsTemporary(std::string_view name) {
  // "<file>.<tag>.tmp"; and "<file>.json.tmp", the one name earlier versions used.
  constexpr std::string_view kEnd = ".tmp";
  if (name.size() <= kEnd.size() || name.substr(name.size() - kEnd.size()) != kEnd) return false;
  const std::string_view stem = name.substr(0, name.size() - kEnd.size());
  if (stem.size() > kTagLength + 1 && stem[stem.size() - kTagLength - 1] == '.' &&
      IsHex(stem.substr(stem.size() - kTagLength)))
    return true;
  return stem.size() > 5 && stem.substr(stem.size() - 5) == ".json";
}

bool AtomicFile::Write(const std::string& path, std::string_view text, std::string* error) {
  // A name of its own for each write, made here and never through a link, so
  // two writers of one file (two copies of the game) never share a temporary,
  // and a planted link cannot send the text elsewhere.
  std::string tmp;
  int fd = -1;
  for (int attempt = 0; fd < 0 && attempt < 16; ++attempt) {
    tmp = path + "." + RandomTag() + ".tmp";
    fd = ::open(tmp.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0600);
    if (fd < 0 && errno != EEXIST) break;
  }
  if (fd < 0) {
    Fail(error, "cannot create " + tmp, errno);
    return false;
  }
  bool ok = true;
  std::size_t done = 0;
  while (ok && done < text.size()) {
    ssize_t n = ::write(fd, text.data() + done, text.size() - done);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) {
      Fail(error, "cannot write " + tmp, n < 0 ? errno : ENOSPC);
      ok = false;
    } else {
      done += static_cast<std::size_t>(n);
    }
  }
  // On disk before the rename, so the rename never exposes an empty file.
  if (ok && ::fsync(fd) != 0) {
    Fail(error, "cannot flush " + tmp, errno);
    ok = false;
  }
  if (::close(fd) != 0 && ok) {
    Fail(error, "cannot write " + tmp, errno);
    ok = false;
  }
  if (ok && std::rename(tmp.c_str(), path.c_str()) != 0) {
    Fail(error, "cannot rename " + tmp + " to " + path, errno);
    ok = false;
  }
  if (!ok) {
    ::unlink(tmp.c_str());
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

std::vector<std::string> AtomicFile::RemoveLeftovers(const std::string& folder, int depth) {
  std::vector<std::string> removed;
  DIR* dir = ::opendir(folder.c_str());
  if (!dir) return removed;
  std::vector<std::string> below;
  while (dirent* e = ::readdir(dir)) {
    const std::string name = e->d_name;
    if (name == "." || name == "..") continue;
    const std::string full = folder + "/" + name;
    struct stat st {};
    if (::lstat(full.c_str(), &st) != 0) continue;
    if (S_ISDIR(st.st_mode)) {
      if (depth > 0) below.push_back(full);
    } else if (IsTemporary(name) && ::unlink(full.c_str()) == 0) {
      removed.push_back(full);
    }
  }
  ::closedir(dir);
  for (const std::string& sub : below)
    for (std::string& r : RemoveLeftovers(sub, depth - 1)) removed.push_back(std::move(r));
  return removed;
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

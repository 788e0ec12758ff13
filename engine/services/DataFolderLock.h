#pragma once
// DataFolderLock: one game at a time owns a data folder. Two copies writing
// the same progress and settings would each save over the other's work, so
// the game holds an advisory lock ("fablewick.lock", flock) on the folder for
// as long as it runs; the system releases it when the process ends, even by
// a kill, so a stale lock never keeps the child out.
#include <string>

namespace engine {

class DataFolderLock {
 public:
  DataFolderLock() = default;
  ~DataFolderLock();
  DataFolderLock(const DataFolderLock&) = delete;
  DataFolderLock& operator=(const DataFolderLock&) = delete;

  /// Takes the folder; false and why (one phrase) when another process holds
  /// it or the lock file cannot be made.
  bool Take(const std::string& folder, std::string& why);
  bool held() const { return fd_ >= 0; }

  static constexpr const char* kFileName = "fablewick.lock";

 private:
  int fd_ = -1;
};

}  // namespace engine

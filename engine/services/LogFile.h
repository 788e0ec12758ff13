#pragma once
// LogFile: the game's log in the data folder ("fablewick.log"), capped. Lines
// are appended; once the file would pass its cap it is rotated: the oldest
// copy is dropped, "<log>.1" becomes "<log>.2" and so on, and the log starts
// again empty, so the log and its copies never take more than
// (keep + 1) x maxBytes. The file is opened without following a link.
#include <cstdint>
#include <mutex>
#include <string>
#include <string_view>

namespace engine {

class LogFile {
 public:
  /// Opens (or creates) path for appending; a log already over the cap is
  /// rotated first. keep: how many earlier logs stay beside it.
  LogFile(std::string path, std::uintmax_t maxBytes, int keep);
  ~LogFile();
  LogFile(const LogFile&) = delete;
  LogFile& operator=(const LogFile&) = delete;

  /// Whether the file could be opened (false also after a failed rotation).
  bool ok() const { return fd_ >= 0; }
  /// Appends text and a line end. Any thread.
  void Write(std::string_view text);

 private:
  void Open();
  void Rotate();

  std::mutex mutex_;
  std::string path_;
  std::uintmax_t maxBytes_;
  int keep_;
  int fd_ = -1;
  std::uintmax_t size_ = 0;
};

}  // namespace engine

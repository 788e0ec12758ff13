#pragma once
// AppendFile: how the game appends to a file of its data folder (the log,
// analytics). The file is opened never through a link and without waiting, so
// a FIFO or a device in its place cannot hold the game up or take its lines,
// and only a regular file is kept open.
#include <cstdint>
#include <string>
#include <string_view>

namespace engine {

class AppendFile {
 public:
  /// A descriptor appending to path (created when missing) and size its
  /// length; -1 and why (one phrase) when it is not a regular file we may write.
  static int Open(const std::string& path, std::uintmax_t& size, std::string& why);
  /// Writes all of text to fd; "" or why it stopped (a full disk).
  static std::string Write(int fd, std::string_view text);
};

}  // namespace engine

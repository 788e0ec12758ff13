#pragma once
// DataFile: the one way the game reads a file of its data folder (settings,
// progress, photos). Only a regular file is read, never through a link, and
// never more than a cap: a FIFO, a device, a folder or a link in a file's
// place is refused at once (nothing waits for a writer), and a file larger
// than the cap is refused without being read. Touches no engine state and
// logs nothing, so it may run on a worker thread; the caller says the line.
#include <cstdint>
#include <string>
#include <vector>

namespace engine {

class DataFile {
 public:
  enum class Result {
    Absent,      // no such file (nor its folder): a first run
    Read,        // bytes hold the whole file
    Unreadable,  // there, but cannot be read or is not a regular file: keep it as it is
    TooLarge,    // a regular file over the cap: not ours
  };

  /// Reads path into bytes; why says what failed (one phrase) otherwise.
  static Result Read(const std::string& path, std::uintmax_t maxBytes, std::string& bytes,
                     std::string& why);
  static Result Read(const std::string& path, std::uintmax_t maxBytes,
                     std::vector<std::uint8_t>& bytes, std::string& why);
};

}  // namespace engine

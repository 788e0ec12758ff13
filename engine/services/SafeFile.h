#pragma once
// SafeFile: writing a new file so that it is never seen half-written and
// never replaces another. The bytes go to a temporary file (which the caller
// places on the destination's file system, outside the folder readers list),
// are flushed to disk, and the temporary is then renamed to the destination
// only if no file of that name exists. On any failure nothing is left
// behind: neither the temporary nor a partial destination.
//
// Touches no engine state and logs nothing, so it may run on a worker thread.
#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

namespace engine {

class SafeFile {
 public:
  /// Empty on success; otherwise what failed, for one log line.
  static std::string WriteNew(const std::filesystem::path& temporary,
                              const std::filesystem::path& destination,
                              const std::vector<std::uint8_t>& bytes);
  /// Renames from to to only if no file is named to; empty on success,
  /// otherwise what failed (from is then left where it was).
  static std::string MoveNew(const std::filesystem::path& from, const std::filesystem::path& to);
};

}  // namespace engine

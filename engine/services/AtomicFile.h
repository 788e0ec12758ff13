#pragma once
// AtomicFile: how every file the game writes reaches the disk, and what
// happens to one that cannot be read back.
//
// Write puts the text into a temporary file of its own beside path
// ("<file>.<random>.tmp", created exclusively and never through a link),
// flushes it to the disk, renames it over path and flushes the folder, so a
// crash or a kill at any moment leaves either the old file or the new one,
// never a torn one, even with two writers of one path. A kill can leave the
// temporary behind: RemoveLeftovers clears them at start, while no writer
// runs. KeepAside moves an unreadable file out of the way without ever
// replacing an earlier backup. All are safe to call from any thread.
#include <string>
#include <string_view>
#include <vector>

namespace engine {

class AtomicFile {
 public:
  /// Writes text to path atomically; false and *error (one phrase) when it
  /// fails, the old file then left as it was and no temporary file behind.
  static bool Write(const std::string& path, std::string_view text, std::string* error = nullptr);
  /// Moves path aside as path + ".corrupt", or ".corrupt.2", ".corrupt.3", ...
  /// when that name is taken; the name it got, "" when it could not be moved.
  static std::string KeepAside(const std::string& path);
  /// Whether a file name is one of Write's temporaries.
  static bool IsTemporary(std::string_view name);
  /// Deletes Write's temporaries in folder and its folders depth levels
  /// down (links are not followed); the paths deleted. Only while nothing
  /// writes there: at start, with the data folder held.
  static std::vector<std::string> RemoveLeftovers(const std::string& folder, int depth = 1);
};

}  // namespace engine

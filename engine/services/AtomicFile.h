#pragma once
// AtomicFile: how every file the game writes reaches the disk, and what
// happens to one that cannot be read back.
//
// Write puts the text into path + ".tmp", flushes it to the disk, renames it
// over path and flushes the folder, so a crash or a kill at any moment leaves
// either the old file or the new one, never a torn one. KeepAside moves an
// unreadable file out of the way without ever replacing an earlier backup.
// Both are safe to call from any thread (one writer per path).
#include <string>
#include <string_view>

namespace engine {

class AtomicFile {
 public:
  /// Writes text to path atomically; false and *error (one phrase) when it
  /// fails, the old file then left as it was and no temporary file behind.
  static bool Write(const std::string& path, std::string_view text, std::string* error = nullptr);
  /// Moves path aside as path + ".corrupt", or ".corrupt.2", ".corrupt.3", ...
  /// when that name is taken; the name it got, "" when it could not be moved.
  static std::string KeepAside(const std::string& path);
};

}  // namespace engine

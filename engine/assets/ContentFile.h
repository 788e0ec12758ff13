#pragma once
// ContentFile: reading authored files safely. Text is read whole (with a size
// cap), JSON is parsed with a nesting cap so hostile input cannot exhaust the
// stack, and content paths are checked before they touch the file system.
#include <cstddef>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

#include "engine/assets/Json.h"

namespace engine {

class ContentReader;

class ContentFile {
 public:
  /// Deepest nesting of arrays and objects accepted in a content file.
  static constexpr int kMaxDepth = 128;
  /// Largest content file read (bytes).
  static constexpr std::size_t kMaxSize = 64u << 20;

  /// Reads a whole file; false with a reason when it is missing, unreadable or too large.
  static bool ReadText(const std::filesystem::path& path, std::string& out, std::string& why);
  /// Parses JSON; on malformed or too deeply nested input, one error line on r and nothing.
  static std::optional<Json> Parse(std::string_view text, ContentReader& r);
  /// Parses JSON off the main thread: the error text instead of a log line.
  static std::optional<Json> Parse(std::string_view text, std::string& error);
  /// A content path is relative, uses '/', and never leaves the content folder.
  /// This is the one rule for every path content names (assets, sprites, fonts,
  /// sounds, clips, glTF buffers and images).
  static bool IsSafePath(std::string_view contentPath);
  /// Where a file loader reads path from: an absolute path (one the engine
  /// resolved itself) stays; a relative one must pass IsSafePath and is taken
  /// under the content folder. False with a reason when it is unsafe.
  static bool Resolve(std::string_view path, std::filesystem::path& out, std::string& why);
  /// A file named by another file (a glTF buffer or image "uri"), relative to
  /// that file's folder: it must pass IsSafePath. False with a reason.
  static bool ResolveBeside(const std::filesystem::path& file, std::string_view relative,
                            std::filesystem::path& out, std::string& why);
};

}  // namespace engine

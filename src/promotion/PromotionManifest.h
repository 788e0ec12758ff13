#pragma once
// PromotionManifest: the promotion server's text manifests.
//
//   line 0            the version: the decimal integer from character 21 on
//   lines 1..3        header, not read
//   from line 4       blocks of 4 lines; in a block's second line the bundle
//                     name, in its fourth the ordering value, each the text
//                     between the line's first and second colon, trimmed
//
// An empty text (or an empty line 0) is version -1. A manifest whose line 0
// holds no version does not follow the format and is rejected (one line,
// nothing read). A block whose name is not a plain file name (the engine's
// content path rule for one part: no "/", "\", "..", ":" or control
// character) or whose value is no integer is skipped with one line; so are
// the lines after the last whole block, and the blocks past kMaxEntries (one
// line); the other blocks stand.
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace Corvale::Lumora {

class PromotionManifest {
 public:
  struct Entry {
    std::string name;
    int value = 0;
  };
  struct List {
    int version = -1;
    std::vector<Entry> entries;
  };

  static constexpr int kHeaderLines = 4;
  static constexpr int kBlockLines = 4;
  static constexpr std::size_t kVersionColumn = 21;
  /// Entries a list may hold: each starts a download.
  static constexpr std::size_t kMaxEntries = 128;

  /// The version of one line: -1 when empty, nothing (why says why) when the
  /// line is not a version line.
  static std::optional<int> ReadVersion(std::string_view line, std::string& why);
  /// The version of a text's line 0.
  static std::optional<int> ReadVersionText(std::string_view text, std::string& why);
  /// A list manifest; nothing with why when rejected. source names the
  /// manifest in the lines logged for skipped blocks.
  static std::optional<List> ReadList(std::string_view text, const std::string& source,
                                      std::string& why);
  /// Whether a name from the server may name a file in the cache folder.
  static bool SafeFileName(std::string_view name);
};

}  // namespace Corvale::Lumora

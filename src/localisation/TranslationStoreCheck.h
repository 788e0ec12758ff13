#pragma once
// TranslationStoreCheck: the review check of a translation store file. It is
// stricter than loading (which accepts a null text as "not translated yet"):
// a store ready to ship lists English (the last resort), and every entry has
// exactly one non-empty text for each listed language and none for others.
// Run by the test suite on content/resources/TranslationsAsset.json.
#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

namespace Corvale::Tools {

class TranslationStoreCheck {
 public:
  /// Problems found in the file at path, one readable line each; empty when fine.
  static std::vector<std::string> CheckFile(const std::filesystem::path& path);
  /// Problems found in the JSON text of a store.
  static std::vector<std::string> CheckText(std::string_view text);
};

}  // namespace Corvale::Tools

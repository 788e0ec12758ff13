#pragma once
// TranslationAsset: the translation store, a data asset ("TranslationsAsset" in
// the resource folder). Named categories of named entries; every entry holds
// one text per language of langs, in the order of langs (the invariant every
// editing operation keeps).
//
// Sections: reading (the game) · editing (authoring) · file format.
//
// The active language is chosen once per loaded store from the device
// language, with the Chinese fallbacks and English as the last resort, and is
// kept in memory only. Main thread only; no locking.
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/assets/Json.h"
#include "engine/core/Object.h"
#include "src/localisation/LanguageId.h"
#include "src/localisation/TranslationCategory.h"

namespace Corvale::Tools {

class TranslationAsset : public engine::Object {
 public:
  TranslationAsset();

  // --- Reading ---------------------------------------------------------------
  /// The languages list itself: position i is text column i of every entry.
  const std::vector<LanguageId>& Langs() const { return langs; }
  /// The categories list itself.
  std::vector<TranslationCategoryPtr>& Categories() { return categories; }
  const std::vector<TranslationCategoryPtr>& Categories() const { return categories; }

  /// The active language; chosen at the first call, then fixed for this store.
  LanguageId GetActiveLang();
  /// Position of GetActiveLang() in Langs(), -1 when not listed.
  int GetActiveLangIndex();
  /// The text in the active language; null for any index out of range or a null text.
  std::optional<std::string> GetText(int category, int entry);
  /// The text of entry number entry of category number category in column lang;
  /// null, and nothing else happens, for any number out of range.
  std::optional<std::string> GetText(int category, int entry, int lang) const;

  /// Index of the first category named name; -1 when none.
  int IndexOfCategory(std::string_view name) const;
  /// Lookup by names in the active language, for code that shows texts itself
  /// (the parental gate, the rating prompt): null when either name is unknown.
  std::optional<std::string> FindText(std::string_view category, std::string_view entry);

  // --- Editing (authoring; results report refusal, nothing throws) ----------
  /// Appends an empty category; an empty name becomes "Category". False when the name exists.
  bool AddCategory(std::string name);
  /// Removes the first category named name.
  bool RemoveCategory(const std::string& name);
  /// Removes every entry of the first category named name.
  bool ClearCategory(const std::string& name);
  /// Renames the last category named oldName; false when newName is taken (also
  /// when both are equal) or oldName is absent.
  bool RenameCategory(const std::string& oldName, const std::string& newName);
  /// -1 when no category is named name; otherwise how many of entries already exist there.
  int CheckMerge(const std::string& name, const std::vector<TranslationEntryPtr>& entries) const;
  /// Merges entries into the first category named name: hardMerge replaces
  /// (a replaced entry moves to the end), otherwise present names win. False,
  /// and nothing changes, when any entry's text count differs from the number
  /// of languages, or when no category is named name.
  bool MergeCategory(const std::string& name, const std::vector<TranslationEntryPtr>& entries,
                     bool hardMerge);
  /// Appends newL and a null text to every entry; nothing when it is listed.
  void AddLanguage(LanguageId newL);
  /// Removes newL's column from every entry, then newL; nothing when not listed.
  void RemoveLanguage(LanguageId newL);

  bool simulateLang = false;  // for the authoring tool only
  int simulatedLang = 0;      // for the authoring tool only

  // --- File format -----------------------------------------------------------
  // {"langs": ["English", "French", ...],
  //  "simulateLang": false, "simulatedLang": 10,
  //  "categories": [{"name": "Gate", "entries": [
  //      {"name": "Title", "texts": {"English": "...", "French": "..."}}]}]}
  // Languages are named once, in column order; every entry names its texts by
  // language, one per line, so a review shows which language changed. A text
  // may be null (not translated yet).

  /// Reads a store; one error line ("source#pointer: what was expected") per
  /// bad piece, which is left out or read as null. Indices of categories and
  /// entries are kept even when an element is malformed, since UI texts refer
  /// to them by number. Null only when the document is not a JSON object.
  static std::unique_ptr<TranslationAsset> FromJson(const engine::Json& j, std::string_view source);
  /// The store in the file format, texts in column order.
  nlohmann::ordered_json ToJson() const;

 private:
  std::vector<TranslationCategoryPtr> categories;
  std::vector<LanguageId> langs;
  LanguageId cachedLang = LanguageId::Unknown;
  bool cached = false;

  LanguageId CachedLang() const { return cached ? cachedLang : LanguageId::Unknown; }
  void CachedLang(LanguageId l) {
    cachedLang = l;
    cached = true;
  }
  bool Lists(LanguageId l) const;
};

}  // namespace Corvale::Tools

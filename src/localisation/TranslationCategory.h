#pragma once
// TranslationCategory: a named, ordered list of entries of the translation
// store. UI texts refer to entries by index, so the order is meaningful: the
// merges append at the end and a replaced entry moves to the end.
#include <memory>
#include <string>
#include <vector>

#include "src/localisation/TranslationEntry.h"

namespace Corvale::Tools {

class TranslationCategory {
 public:
  explicit TranslationCategory(std::string name);
  /// The given name and a new list holding the entries of ent in order (the
  /// entry objects themselves, not copies).
  TranslationCategory(std::string name, const std::vector<TranslationEntryPtr>& ent);

  const std::string& Name() const { return name; }
  void Name(std::string n) { name = std::move(n); }
  int NbEntries() const { return static_cast<int>(entries.size()); }
  /// The list itself.
  std::vector<TranslationEntryPtr>& Entries() { return entries; }
  const std::vector<TranslationEntryPtr>& Entries() const { return entries; }

  /// Index of the first entry named entry; -1 when none.
  int IndexOfEntry(const std::string& entry) const;
  /// An entry with entryTest's name exists (false for a null entry).
  bool ContainsEntry(const TranslationEntry* entryTest) const;
  /// How many of entriesTest have a name that exists here.
  int ContainsEntry(const std::vector<TranslationEntryPtr>& entriesTest) const;

  /// Appends each given entry whose name is not present yet (entries appended
  /// earlier in the same call count as present).
  void MergeKeepPresent(const std::vector<TranslationEntryPtr>& newEntries);
  /// For each given entry: removes the first present entry of that name, then
  /// appends the given one at the end.
  void MergeKeepNew(const std::vector<TranslationEntryPtr>& newEntries);

  /// Every entry gains a null text at the end.
  void AddEntriesLanguage();
  /// Every entry loses its text number index.
  void RemoveEntriesLanguage(int index);

 private:
  std::string name;
  std::vector<TranslationEntryPtr> entries;
};

using TranslationCategoryPtr = std::shared_ptr<TranslationCategory>;

}  // namespace Corvale::Tools

/*
 * Keeps an ordered list of shared entries, found by a linear, case-sensitive search on their
 * names. The merges store the given pointers themselves, so a merged entry stays shared with the
 * list it came from. The constructor and both merges filter out null entries, because the lookups
 * and the language edits dereference the elements without a test.
 */
#include "src/localisation/TranslationCategory.h"

namespace Corvale::Tools {

TranslationCategory::TranslationCategory(std::string name) : name(std::move(name)) {}

TranslationCategory::TranslationCategory(std::string name,
                                         const std::vector<TranslationEntryPtr>& ent)
    : name(std::move(name)) {
  // Null elements would only fail later, far from here; an absent entry adds nothing.
  for (auto& e : ent)
    if (e) entries.push_back(e);
}

int TranslationCategory::IndexOfEntry(const std::string& entry) const {
  for (std::size_t i = 0; i < entries.size(); ++i)
    if (entries[i]->Name() == entry) return static_cast<int>(i);
  return -1;
}

bool TranslationCategory::ContainsEntry(const TranslationEntry* entryTest) const {
  return entryTest && IndexOfEntry(entryTest->Name()) >= 0;
}

int TranslationCategory::ContainsEntry(const std::vector<TranslationEntryPtr>& entriesTest) const {
  int n = 0;
  for (auto& e : entriesTest)
    if (ContainsEntry(e.get())) ++n;
  return n;
}

void TranslationCategory::MergeKeepPresent(const std::vector<TranslationEntryPtr>& newEntries) {
  for (auto& e : newEntries)
    if (e && !ContainsEntry(e.get())) entries.push_back(e);
}

// Merging a new B into A, B, C gives A, C, B, so the indices after the removed entry shift down by
// one. When newEntries names B twice, the second erases the one just appended and the last one
// given wins.
void TranslationCategory::MergeKeepNew(const std::vector<TranslationEntryPtr>& newEntries) {
  for (auto& e : newEntries) {
    if (!e) continue;
    const int at = IndexOfEntry(e->Name());
    if (at >= 0) entries.erase(entries.begin() + at);
    entries.push_back(e);
  }
}

void TranslationCategory::AddEntriesLanguage() {
  for (auto& e : entries) e->AddTextLanguage();
}

void TranslationCategory::RemoveEntriesLanguage(int index) {
  for (auto& e : entries) e->RemoveTextLanguage(index);
}

}  // namespace Corvale::Tools

#pragma once
// TranslationEntry: one named UI text of the translation store, with one text
// per language of the store (in the order of the store's languages). A text may
// be null: a language added after the entry was written.
//
// Entries are shared objects (held by std::shared_ptr in their category), and
// the texts array is shared too: the copy constructor shares it, so a text
// written through one copy shows in the other until either replaces its array
// (AddTextLanguage/RemoveTextLanguage).
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace Corvale::Tools {

class TranslationEntry {
 public:
  using Texts = std::vector<std::optional<std::string>>;

  /// A copy with the other entry's name that shares its texts array.
  TranslationEntry(const TranslationEntry& entry) = default;
  TranslationEntry(std::string name, Texts t);
  TranslationEntry& operator=(const TranslationEntry&) = delete;

  const std::string& Name() const { return name; }
  /// The texts array itself.
  Texts& Text() { return *texts; }
  const Texts& Text() const { return *texts; }
  int NbLang() const { return static_cast<int>(texts->size()); }

  /// Replaces the texts by a new array one longer: the old texts, then null.
  void AddTextLanguage();
  /// Replaces the texts by a new array without text number index; an index out
  /// of range leaves the texts as they are.
  void RemoveTextLanguage(int index);

 private:
  std::string name;
  std::shared_ptr<Texts> texts;
};

using TranslationEntryPtr = std::shared_ptr<TranslationEntry>;

}  // namespace Corvale::Tools

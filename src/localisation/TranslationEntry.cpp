#include "src/localisation/TranslationEntry.h"

namespace Corvale::Tools {

TranslationEntry::TranslationEntry(std::string name, Texts t)
    : name(std::move(name)), texts(std::make_shared<Texts>(std::move(t))) {}

// Both edits build a new array rather than resizing in place, so an entry that
// shares the old array (a copy) keeps its own column count and stays aligned
// with whatever store it belongs to.
void TranslationEntry::AddTextLanguage() {
  auto grown = std::make_shared<Texts>(*texts);
  grown->emplace_back(std::nullopt);
  texts = std::move(grown);
}

void TranslationEntry::RemoveTextLanguage(int index) {
  if (index < 0 || index >= NbLang()) return;
  auto shrunk = std::make_shared<Texts>(*texts);
  shrunk->erase(shrunk->begin() + index);
  texts = std::move(shrunk);
}

}  // namespace Corvale::Tools

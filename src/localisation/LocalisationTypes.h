#pragma once
// Registers the localisation components, records and the LanguageId names with
// the type registry, and the loader of the translation store (its own JSON
// format, see TranslationAsset.h). Safe to call more than once.
namespace Corvale::Tools {
void RegisterLocalisationTypes();
/// Only the store's loader (what Resources::Load<TranslationAsset> needs).
void RegisterTranslationStoreLoader();
}  // namespace Corvale::Tools

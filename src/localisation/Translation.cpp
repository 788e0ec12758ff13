/*
 * Writes a localised text from a store, addressed by category and entry index, into the Text of
 * its object; creation settles the store and the Text, and enabling uses both.
 */
#include "src/localisation/Translation.h"

#include "engine/assets/Resources.h"
#include "engine/core/GameObject.h"
#include "src/localisation/LocalisationTypes.h"

namespace Corvale::Tools {

std::shared_ptr<TranslationAsset> Translation::tr;

namespace {
// Silent when the resource is absent: texts then stay as authored.
std::shared_ptr<TranslationAsset> LoadStore() {
  // A function-local static, so the loader is registered once, at the first call.
  static const bool registered = (RegisterTranslationStoreLoader(), true);
  (void)registered;
  if (engine::Resources::Find("TranslationsAsset", typeid(TranslationAsset)).empty())
    return nullptr;
  return engine::Resources::Load<TranslationAsset>("TranslationsAsset");
}
}  // namespace

TranslationAsset* Translation::SharedStore() {
  if (!tr) tr = LoadStore();
  return tr.get();
}

void Translation::OnCreate() {
  SharedStore();
  if (!translations) translations = tr;
  text = GetComponent<engine::Text>();
}

void Translation::OnEnable() {
  // The default index -1 stops here, leaving the text as authored.
  if (!translations || !text || entry < 0 || category < 0) return;
  const auto t = translations->GetText(category, entry, translations->GetActiveLangIndex());
  text->text(t.value_or(std::string()));
}

}  // namespace Corvale::Tools

#include "src/localisation/LocalisationTypes.h"

#include "engine/assets/AssetDatabase.h"
#include "engine/assets/TypeRegistry.h"
#include "src/localisation/LanguageId.h"
#include "src/localisation/TranslationAsset.h"

namespace Corvale::Tools {

void RegisterTranslationStoreLoader() {
  engine::AssetDatabase::RegisterLoader<TranslationAsset>(
      {".json"}, [](const engine::AssetSource& s) -> std::shared_ptr<TranslationAsset> {
        auto doc = s.ReadJson();
        if (!doc) return nullptr;
        return std::shared_ptr<TranslationAsset>(TranslationAsset::FromJson(*doc, s.contentPath));
      });
}

void RegisterLocalisationTypes() {
  auto& reg = engine::TypeRegistry::Instance();
  reg.Enum<LanguageId>("Corvale.Tools.LanguageId",
                       {{"Afrikaans", LanguageId::Afrikaans},
                        {"Arabic", LanguageId::Arabic},
                        {"Basque", LanguageId::Basque},
                        {"Belarusian", LanguageId::Belarusian},
                        {"Bulgarian", LanguageId::Bulgarian},
                        {"Catalan", LanguageId::Catalan},
                        {"Chinese", LanguageId::Chinese},
                        {"Czech", LanguageId::Czech},
                        {"Danish", LanguageId::Danish},
                        {"Dutch", LanguageId::Dutch},
                        {"English", LanguageId::English},
                        {"Estonian", LanguageId::Estonian},
                        {"Faroese", LanguageId::Faroese},
                        {"Finnish", LanguageId::Finnish},
                        {"French", LanguageId::French},
                        {"German", LanguageId::German},
                        {"Greek", LanguageId::Greek},
                        {"Hebrew", LanguageId::Hebrew},
                        {"Hungarian", LanguageId::Hungarian},
                        {"Icelandic", LanguageId::Icelandic},
                        {"Indonesian", LanguageId::Indonesian},
                        {"Italian", LanguageId::Italian},
                        {"Japanese", LanguageId::Japanese},
                        {"Korean", LanguageId::Korean},
                        {"Latvian", LanguageId::Latvian},
                        {"Lithuanian", LanguageId::Lithuanian},
                        {"Norwegian", LanguageId::Norwegian},
                        {"Polish", LanguageId::Polish},
                        {"Portuguese", LanguageId::Portuguese},
                        {"Romanian", LanguageId::Romanian},
                        {"Russian", LanguageId::Russian},
                        {"SerboCroatian", LanguageId::SerboCroatian},
                        {"Slovak", LanguageId::Slovak},
                        {"Slovenian", LanguageId::Slovenian},
                        {"Spanish", LanguageId::Spanish},
                        {"Swedish", LanguageId::Swedish},
                        {"Thai", LanguageId::Thai},
                        {"Turkish", LanguageId::Turkish},
                        {"Ukrainian", LanguageId::Ukrainian},
                        {"Vietnamese", LanguageId::Vietnamese},
                        {"ChineseSimplified", LanguageId::ChineseSimplified},
                        {"ChineseTraditional", LanguageId::ChineseTraditional},
                        {"Unknown", LanguageId::Unknown}});
  RegisterTranslationStoreLoader();
}

}  // namespace Corvale::Tools

/*
 * Binds text names to C++ types and members in the type registry, and a JSON loader to
 * TranslationAsset in the asset database. The full registration includes the loader registration,
 * which Translation also calls by itself before it looks for the shared store. The strings are the
 * names the registry is given for types and fields, so renaming a C++ member does not change its
 * string.
 */
#include "src/localisation/LocalisationTypes.h"

#include "engine/assets/AssetDatabase.h"
#include "engine/assets/TypeRegistry.h"
#include "engine/render/Sprite.h"
#include "src/localisation/ImageSwap.h"
#include "src/localisation/LanguageId.h"
#include "src/localisation/TextReplacer.h"
#include "src/localisation/TextReplacer_Version.h"
#include "src/localisation/Translation.h"
#include "src/localisation/TranslationAsset.h"

namespace Corvale::Tools {

void RegisterTranslationStoreLoader() {
  engine::AssetDatabase::RegisterLoader<TranslationAsset>(
      {".json"}, [](const engine::AssetSource& s) -> std::shared_ptr<TranslationAsset> {
        auto doc = s.ReadJson();
        // Without a JSON document the load ends here with null, and FromJson is not reached.
        if (!doc) return nullptr;
        // FromJson returns a unique_ptr, which turns into the shared_ptr; a null one, given when
        // the root is not an object, becomes an empty shared_ptr. The content path goes along to
        // prefix its error messages.
        return std::shared_ptr<TranslationAsset>(TranslationAsset::FromJson(*doc, s.contentPath));
      });
}

void RegisterLocalisationTypes() {
  auto& reg = engine::TypeRegistry::Instance();
  // Each string repeats a name in the table of LanguageId.cpp, so a language added to the
  // enumeration needs an entry in both lists.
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

  // The text member is not listed: OnCreate fills it from the object's own Text.
  reg.Component<Translation>("Corvale.Tools.Translation")
      .Field("translations", &Translation::translations)
      .Field("category", &Translation::category)
      .Field("catName", &Translation::catName)
      .Field("entry", &Translation::entry)
      .Field("entName", &Translation::entName);
  reg.Component<TextReplacerBase>("Corvale.Tools.TextReplacerBase")
      .Field("toReplace", &TextReplacerBase::toReplace);
  // Base names the parent type, whose toReplace field is registered just above; only replaceBy is
  // added here.
  reg.Component<TextReplacer>("Corvale.Tools.TextReplacer")
      .Base<TextReplacerBase>()
      .Field("replaceBy", &TextReplacer::replaceBy);
  // Registered without the Corvale.Tools prefix, unlike the other names here. No field of its own
  // is listed; InitData takes the value from the version text resource.
  reg.Component<TextReplacer_Version>("TextReplacer_Version").Base<TextReplacerBase>();
  // The element type of the Traduction list, registered ahead of the component that holds it.
  reg.Record<ImageSwap::ImgLang>("Corvale.Tools.ImageSwap.ImgLang")
      .Field("sprite", &ImageSwap::ImgLang::sprite)
      .Field("lang", &ImageSwap::ImgLang::lang);
  reg.Component<ImageSwap>("Corvale.Tools.ImageSwap").Field("Traduction", &ImageSwap::Traduction);
}

}  // namespace Corvale::Tools

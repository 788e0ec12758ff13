// What content sees of localisation: the LanguageId names and the store as a
// resource.
#include "src/localisation/LocalisationTypes.h"

#include <gtest/gtest.h>

#include "engine/BuildSettings.h"
#include "engine/assets/Resources.h"
#include "engine/assets/TextAsset.h"
#include "engine/assets/TypeRegistry.h"
#include "engine/services/SystemLanguage.h"
#include "engine/testing/World.h"
#include "engine/ui/Font.h"
#include "engine/ui/Text.h"
#include "src/localisation/TranslationAsset.h"

using Corvale::Tools::LanguageId;

// Three sources have to agree on each language: the enum registered with the engine, LanguageName
// and LanguageFromName. The numbers run from 0 to 42 without a gap, which makes the 43 values
// checked here.
TEST(LocalisationTypes, LanguageNamesAndNumbersAgreeEverywhere) {
  Corvale::Tools::RegisterLocalisationTypes();
  const auto* info = engine::TypeRegistry::Instance().FindEnum(typeid(LanguageId));
  ASSERT_TRUE(info);
  ASSERT_EQ(info->values.size(), 43u);
  for (int n = 0; n <= 42; ++n) {
    const auto lang = static_cast<LanguageId>(n);
    const std::string name(Corvale::Tools::LanguageName(lang));
    ASSERT_TRUE(info->NameOf(n)) << n;
    EXPECT_EQ(*info->NameOf(n), name);
    EXPECT_EQ(Corvale::Tools::LanguageFromName(name), lang);
  }
  // The loop above would still pass if all the names moved together, so two fixed numbers pin them
  // down.
  EXPECT_EQ(static_cast<int>(LanguageId::English), 10);
  EXPECT_EQ(static_cast<int>(LanguageId::ChineseSimplified), 40);
  EXPECT_EQ(Corvale::Tools::LanguageFromNumber(43), LanguageId::Unknown);
  EXPECT_EQ(Corvale::Tools::LanguageFromNumber(-1), LanguageId::Unknown);
  // Names are matched with their case. A name that is not found gives an empty result, whereas a
  // number out of range gives Unknown.
  EXPECT_FALSE(Corvale::Tools::LanguageFromName("english"));
}

TEST(LocalisationTypes, TheShippedStoreLoadsAsAResource) {
  Corvale::Tools::RegisterLocalisationTypes();
  engine::testing::World world;
  auto store = engine::Resources::Load<Corvale::Tools::TranslationAsset>("TranslationsAsset");
  ASSERT_TRUE(store);
  EXPECT_TRUE(world.Errors().empty());
  EXPECT_EQ(store->Langs().size(), 12u);
  EXPECT_EQ(store->Langs().front(), LanguageId::English);
  const int gate = store->IndexOfCategory("ParentalGate");
  // GetText takes positions, not ids: the last argument, 0, is the place in Langs(), which was
  // just shown to hold English.
  ASSERT_GE(gate, 0);
  EXPECT_EQ(store->GetText(gate, store->Categories()[gate]->IndexOfEntry("AskGrownUp"), 0),
            "Please ask a grown-up for help!");
  auto version = engine::Resources::Load<engine::TextAsset>("version");
  ASSERT_TRUE(version);
  // The version resource and the constant compiled into the build must name the same version.
  EXPECT_EQ(version->text(), engine::build::kVersion);
}

TEST(LocalisationTypes, TheDeviceLanguageComesFromTheEngine) {
  engine::testing::World world;
  struct Case {
    const char* locale;
    LanguageId lang;
  };
  for (auto c :
       {Case{"fr_CA", LanguageId::French}, Case{"pt_BR", LanguageId::Portuguese},
        Case{"zh_TW", LanguageId::ChineseTraditional}, Case{"zh_CN", LanguageId::ChineseSimplified},
        Case{"zh", LanguageId::Chinese}, Case{"xx", LanguageId::Unknown}}) {
    // The language is changed within one World, so DeviceLanguage has to ask again on each call.
    // The region matters only for Chinese here: TW and CN pick a script, while plain "zh" stays
    // Chinese.
    world.DeviceLanguage(c.locale);
    EXPECT_EQ(Corvale::Tools::DeviceLanguage(), c.lang) << c.locale;
  }
}

// A glyph no font has draws as an empty box: every character of every text of
// every language must come from the UI font or one of its fallbacks (Korean
// needs the cut-down Hangul font; re-run tools/hangul_font.py after new texts).
TEST(LocalisationTypes, EveryTextOfEveryLanguageHasItsGlyphs) {
  Corvale::Tools::RegisterLocalisationTypes();
  engine::testing::World world;
  auto store = engine::Resources::Load<Corvale::Tools::TranslationAsset>("TranslationsAsset");
  ASSERT_TRUE(store);
  // The bold font is checked as well because it brings its own glyphs and its own list of
  // fallbacks.
  for (const auto& font : {engine::Font::Default(), engine::Font::DefaultBold()}) {
    ASSERT_TRUE(font);
    auto has = [&](char32_t c) {
      if (font->HasCharacter(c)) return true;
      // Only the direct fallbacks are searched, not the fallbacks of those fonts.
      for (const auto& f : font->fallbackFonts())
        if (f && f->HasCharacter(c)) return true;
      return false;
    };
    for (int cat = 0; cat < static_cast<int>(store->Categories().size()); ++cat)
      for (int e = 0; e < store->Categories()[cat]->NbEntries(); ++e)
        for (int l = 0; l < static_cast<int>(store->Langs().size()); ++l) {
          auto text = store->GetText(cat, e, l);
          // An entry may have no text in some language; there is nothing to draw then, so it is
          // not a failure.
          if (!text) continue;
          // Works on whole code points, since one character may take several bytes. Spaces and
          // control characters such as line breaks are left out, as they need no glyph.
          for (char32_t c : engine::DecodeUtf8(*text))
            if (c > U' ')
              EXPECT_TRUE(has(c)) << "U+" << std::hex << static_cast<unsigned>(c) << " in \""
                                  << *text << "\" ("
                                  << Corvale::Tools::LanguageName(store->Langs()[l]) << ")";
        }
  }
  EXPECT_TRUE(world.Errors().empty());
}

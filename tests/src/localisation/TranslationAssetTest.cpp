/*
 * Exercises the in-memory store of translated texts: choosing a column for the device language,
 * finding texts by number or by name, and editing categories, entries and languages. An entry
 * holds one optional text per listed language, in the order of the store's language list, and
 * several tests check that edits keep the two aligned. Entries are also addressed by position, so
 * the order after a merge matters as much as the content.
 */
#include "src/localisation/TranslationAsset.h"

#include <gtest/gtest.h>

#include "engine/testing/World.h"
#include "tests/src/localisation/CaseName.h"

using Corvale::Tools::LanguageId;
using Corvale::Tools::TranslationAsset;
using Corvale::Tools::TranslationEntry;
using Corvale::Tools::TranslationEntryPtr;
using L = Corvale::Tools::LanguageId;

namespace {

// A store whose only entry holds, in each column, the column's language name.
std::unique_ptr<TranslationAsset> StoreOf(const std::vector<LanguageId>& langs) {
  auto store = std::make_unique<TranslationAsset>();
  // Languages go in before the merge because a merge refuses entries whose number of texts differs
  // from the number of columns. With no languages the entry has no texts and still fits.
  for (auto l : langs) store->AddLanguage(l);
  store->AddCategory("Menu");
  TranslationEntry::Texts texts;
  for (auto l : langs) texts.emplace_back(std::string(Corvale::Tools::LanguageName(l)));
  EXPECT_TRUE(store->MergeCategory(
      "Menu", {std::make_shared<TranslationEntry>("Play", std::move(texts))}, false));
  return store;
}

TranslationEntryPtr Entry(std::string name, TranslationEntry::Texts texts) {
  return std::make_shared<TranslationEntry>(std::move(name), std::move(texts));
}

// Gives the names in stored order, so a comparison shows entries that moved as well as entries
// that are missing.
std::vector<std::string> Names(const Corvale::Tools::TranslationCategory& c) {
  std::vector<std::string> out;
  for (auto& e : c.Entries()) out.push_back(e->Name());
  return out;
}

}  // namespace

// One device language against one list of columns. The index is the position of the active
// language in langs, or -1 when that language is not listed, so English with -1 is a valid result.
struct ActiveCase {
  const char* fault;
  const char* device;  // locale code
  std::vector<LanguageId> langs;
  LanguageId active;
  int index;
};

// GoogleTest finds this by argument-dependent lookup when it prints a parameter, so it has to stay
// in the same namespace as the struct.
void PrintTo(const ActiveCase& c, std::ostream* os) {
  *os << c.fault;
}

class ActiveLanguage : public ::testing::TestWithParam<ActiveCase> {};

TEST_P(ActiveLanguage, FollowsTheDeviceWithChineseFallbacksAndEnglishLast) {
  const auto& c = GetParam();
  engine::testing::World world;
  // Set before the store is built or asked, because the store makes its choice once and keeps it.
  world.DeviceLanguage(c.device);
  auto store = StoreOf(c.langs);
  EXPECT_EQ(store->GetActiveLang(), c.active) << c.fault;
  EXPECT_EQ(store->GetActiveLangIndex(), c.index) << c.fault;
  // The text shown is the chosen column's, or none at all.
  const auto text = store->GetText(0, 0);
  // With index -1 the store still reports English as active, but it has no column to read, so the
  // text must be null and not another language's.
  if (c.index < 0)
    EXPECT_FALSE(text) << c.fault;
  else
    EXPECT_EQ(text, std::string(Corvale::Tools::LanguageName(c.active))) << c.fault;
}

// The cases fix the order of choice: the exact language, then the Chinese fallback, then English.
// Both regional forms may fall to plain Chinese, and plain Chinese may fall to simplified, but
// neither script replaces the other. For "zh_CN" with Chinese, ChineseSimplified and English,
// column 1 wins although column 0 would have served as a fallback.
INSTANTIATE_TEST_SUITE_P(
    Store, ActiveLanguage,
    ::testing::Values(
        ActiveCase{"listed device language", "fr_FR", {L::English, L::French}, L::French, 1},
        ActiveCase{
            "traditional falls to Chinese", "zh_TW", {L::English, L::Chinese}, L::Chinese, 1},
        ActiveCase{"simplified falls to Chinese", "zh_CN", {L::English, L::Chinese}, L::Chinese, 1},
        ActiveCase{"Chinese falls to simplified",
                   "zh",
                   {L::English, L::ChineseSimplified},
                   L::ChineseSimplified,
                   1},
        ActiveCase{"simplified never takes traditional",
                   "zh_CN",
                   {L::English, L::ChineseTraditional},
                   L::English,
                   0},
        ActiveCase{"traditional never takes simplified",
                   "zh_TW",
                   {L::English, L::ChineseSimplified},
                   L::English,
                   0},
        ActiveCase{"Chinese never takes traditional",
                   "zh",
                   {L::ChineseTraditional, L::English},
                   L::English,
                   1},
        ActiveCase{"an exact match beats the fallback",
                   "zh_CN",
                   {L::Chinese, L::ChineseSimplified, L::English},
                   L::ChineseSimplified,
                   1},
        ActiveCase{"English is the last resort", "de_DE", {L::French, L::English}, L::English, 1},
        ActiveCase{
            "English even when not listed", "de_DE", {L::French, L::Spanish}, L::English, -1},
        ActiveCase{"an unknown device language", "xx", {L::English, L::Japanese}, L::English, 0},
        ActiveCase{"an empty store", "fr_FR", {}, L::English, -1}),
    localisationtest::CaseName());

TEST(TranslationAsset, ChoosesTheLanguageOncePerLoadedStore) {
  engine::testing::World world;
  world.DeviceLanguage("fr");
  auto store = StoreOf({L::English, L::French, L::German});
  EXPECT_EQ(store->GetActiveLangIndex(), 1);
  // The index was already asked for under "fr", so this change must not move the store off column
  // 1. Labels would otherwise mix languages within one run.
  world.DeviceLanguage("de");
  EXPECT_EQ(store->GetActiveLang(), L::French);
  EXPECT_EQ(store->GetText(0, 0), "French");
  // A store loaded afterwards (a new run) chooses again.
  EXPECT_EQ(StoreOf({L::English, L::French, L::German})->GetActiveLang(), L::German);
}

TEST(TranslationAsset, GetTextGivesNullForEveryNumberOutOfRange) {
  auto store = StoreOf({L::English, L::French});
  // Empties a cell that is in range, so that the last case below, 0,0,1, tests a missing text and
  // not a bad number.
  store->Categories()[0]->Entries()[0]->Text()[1] = std::nullopt;
  struct Case {
    int category, entry, lang;
  };
  // The store has one category, one entry and two languages. So 1 is the first bad category or
  // entry number and 2 the first bad language number, which catches a bound that is off by one.
  for (auto c : {Case{-1, 0, 0}, Case{0, -1, 0}, Case{0, 0, -1}, Case{1, 0, 0}, Case{0, 1, 0},
                 Case{0, 0, 2}, Case{0, 0, 1}})
    EXPECT_FALSE(store->GetText(c.category, c.entry, c.lang))
        << c.category << "," << c.entry << "," << c.lang;
  // Guards against a lookup that returns null for everything, which would pass the loop above.
  EXPECT_EQ(store->GetText(0, 0, 0), "English");
}

TEST(TranslationAsset, FindTextLooksUpByNamesInTheActiveLanguage) {
  engine::testing::World world;
  world.DeviceLanguage("fr");
  auto store = StoreOf({L::English, L::French});
  // The result is the text in column 1, not the entry's name "Play". An unknown entry or an
  // unknown category gives null.
  EXPECT_EQ(store->FindText("Menu", "Play"), "French");
  EXPECT_FALSE(store->FindText("Menu", "Stop"));
  EXPECT_FALSE(store->FindText("Gate", "Play"));
}

TEST(TranslationAsset, CategoriesKeepUniqueNames) {
  TranslationAsset store;
  // An empty name is replaced by "Category", so the second attempt with an empty name collides
  // with the first and is refused.
  EXPECT_TRUE(store.AddCategory(""));
  EXPECT_EQ(store.Categories()[0]->Name(), "Category");
  EXPECT_FALSE(store.AddCategory(""));
  EXPECT_FALSE(store.AddCategory("Category"));
  EXPECT_TRUE(store.AddCategory("category"));  // names are case-sensitive
  // The new name is checked against all the categories, the renamed one included, so renaming a
  // category to its own name fails.
  EXPECT_FALSE(store.RenameCategory("Category", "Category"));
  EXPECT_FALSE(store.RenameCategory("Category", "category"));
  EXPECT_FALSE(store.RenameCategory("Missing", "Other"));
  EXPECT_TRUE(store.RenameCategory("Category", "Gate"));
  EXPECT_EQ(store.Categories()[0]->Name(), "Gate");
  EXPECT_FALSE(store.RemoveCategory("Missing"));
  EXPECT_FALSE(store.ClearCategory("Missing"));
  EXPECT_TRUE(store.RemoveCategory("Gate"));
  ASSERT_EQ(store.Categories().size(), 1u);
  EXPECT_EQ(store.Categories()[0]->Name(), "category");
}

TEST(TranslationAsset, RenameTakesTheLastCategoryOfASharedName) {
  TranslationAsset store;
  store.AddCategory("A");
  store.AddCategory("B");
  store.Categories()[1]->Name("A");  // as a hand-edited file may have it
  // Both categories are now called "A". The rename picks index 1 and leaves index 0 alone, so a
  // search that stopped at the first match would fail here.
  EXPECT_TRUE(store.RenameCategory("A", "C"));
  EXPECT_EQ(store.Categories()[0]->Name(), "A");
  EXPECT_EQ(store.Categories()[1]->Name(), "C");
}

TEST(TranslationAsset, HardMergeMovesAReplacedEntryToTheEndSoftMergeKeepsIt) {
  TranslationAsset store;
  store.AddLanguage(L::English);
  store.AddCategory("Menu");
  ASSERT_TRUE(store.MergeCategory("Menu", {Entry("a", {"1"}), Entry("b", {"2"}), Entry("c", {"3"})},
                                  false));
  // This reference is used across the merges below, so a merge has to edit the category in place
  // and not put a new object in its position.
  auto& menu = *store.Categories()[0];

  auto newA = Entry("a", {"new"});
  // A soft merge succeeds even when it has nothing to add: "a" exists, so its old text "1" stays.
  ASSERT_TRUE(store.MergeCategory("Menu", {newA}, false));
  EXPECT_EQ(Names(menu), (std::vector<std::string>{"a", "b", "c"}));
  EXPECT_EQ(store.GetText(0, 0, 0), "1");
  // Counts the given entries whose names the category already has: "a" is there and "z" is not,
  // which gives 1. An unknown category gives -1, so 0 can still mean that nothing clashes.
  EXPECT_EQ(store.CheckMerge("Menu", {newA, Entry("z", {"9"})}), 1);
  EXPECT_EQ(store.CheckMerge("Missing", {newA}), -1);

  // A hard merge drops the old "a" and appends the new one. Entry 0 becomes entry 2, while "b" and
  // "c" each move down by one, so numbers stored elsewhere would now reach other texts.
  ASSERT_TRUE(store.MergeCategory("Menu", {newA}, true));
  EXPECT_EQ(Names(menu), (std::vector<std::string>{"b", "c", "a"}));
  EXPECT_EQ(store.GetText(0, 2, 0), "new");
  // The given object itself is placed, not a copy.
  EXPECT_EQ(menu.Entries()[2], newA);
}

TEST(TranslationAsset, SoftMergeAddsOnlyTheFirstOfRepeatedNewNames) {
  TranslationAsset store;
  store.AddLanguage(L::English);
  store.AddCategory("Menu");
  // Neither "x" is in the category beforehand, so the second must be compared with the first as it
  // is added.
  ASSERT_TRUE(store.MergeCategory("Menu", {Entry("x", {"1"}), Entry("x", {"2"})}, false));
  ASSERT_EQ(store.Categories()[0]->NbEntries(), 1);
  EXPECT_EQ(store.GetText(0, 0, 0), "1");
}

TEST(TranslationAsset, MergeRefusesEntriesThatBreakTheColumnCountAndChangesNothing) {
  auto store = StoreOf({L::English, L::French});
  // Both modes must check the whole list before they change anything. The valid "ok" comes ahead
  // of the short entry and the null, so a merge that checked as it went would leave it behind.
  for (bool hard : {false, true}) {
    EXPECT_FALSE(
        store->MergeCategory("Menu", {Entry("ok", {"a", "b"}), Entry("short", {"a"})}, hard));
    // "Play" already exists, yet the three texts for two columns are still refused. In hard mode
    // the old entry must survive the refusal.
    EXPECT_FALSE(store->MergeCategory("Menu", {Entry("Play", {"a", "b", "c"})}, hard));
    EXPECT_FALSE(store->MergeCategory("Menu", {Entry("ok", {"a", "b"}), nullptr}, hard));
    EXPECT_FALSE(store->MergeCategory("Missing", {Entry("ok", {"a", "b"})}, hard));
  }
  EXPECT_EQ(Names(*store->Categories()[0]), (std::vector<std::string>{"Play"}));
  EXPECT_EQ(store->GetText(0, 0, 0), "English");
}

TEST(TranslationAsset, AddingAndRemovingLanguagesKeepsEveryEntryAligned) {
  auto store = StoreOf({L::English, L::French, L::German});
  store->AddCategory("Gate");
  // A second category shows that language edits reach every category, not only the first.
  ASSERT_TRUE(store->MergeCategory("Gate", {Entry("Ask", {"en", "fr", "de"})}, false));

  store->AddLanguage(L::French);       // listed: nothing changes
  store->RemoveLanguage(L::Japanese);  // not listed: nothing changes
  EXPECT_EQ(store->Langs().size(), 3u);
  EXPECT_EQ(store->Categories()[1]->Entries()[0]->NbLang(), 3);

  // The new language becomes the last column, index 3, and every entry gets a null text there.
  store->AddLanguage(L::Japanese);
  for (auto& c : store->Categories())
    for (auto& e : c->Entries()) {
      ASSERT_EQ(e->NbLang(), 4);
      EXPECT_FALSE(e->Text()[3]);
    }

  // Removes column 1 from the list and from each entry together. "en, fr, de, null" becomes "en,
  // de, null", so index 1 now means German.
  store->RemoveLanguage(L::French);
  EXPECT_EQ(store->Langs(), (std::vector<LanguageId>{L::English, L::German, L::Japanese}));
  // German's texts moved forward together with German.
  EXPECT_EQ(store->GetText(0, 0, 1), "German");
  EXPECT_EQ(store->GetText(1, 0, 1), "de");
  for (auto& c : store->Categories())
    for (auto& e : c->Entries()) EXPECT_EQ(e->NbLang(), 3);
  // And a merge sees the new column count.
  EXPECT_TRUE(store->MergeCategory("Gate", {Entry("Go", {"a", "b", "c"})}, false));
}

// The copy constructor shares the list of texts. Writing through Text() is therefore seen by both
// entries, while adding or removing a column first gives the changed entry a list of its own.
TEST(TranslationEntry, ACopySharesTextsUntilEitherChangesItsColumns) {
  TranslationEntry original("Play", {"Play", "Jouer"});
  TranslationEntry copy(original);
  copy.Text()[1] = "Jouons";
  EXPECT_EQ(original.Text()[1], "Jouons");
  copy.AddTextLanguage();
  EXPECT_EQ(copy.NbLang(), 3);
  EXPECT_EQ(original.NbLang(), 2);
  // The copy held "Play", "Jouons" and null. Removing column 0 leaves "Jouons" and null, and the
  // original keeps its two texts.
  copy.RemoveTextLanguage(0);
  copy.RemoveTextLanguage(7);  // out of range: no change
  EXPECT_EQ(copy.Text(), (TranslationEntry::Texts{"Jouons", std::nullopt}));
  EXPECT_EQ(original.Text(), (TranslationEntry::Texts{"Play", "Jouons"}));
}

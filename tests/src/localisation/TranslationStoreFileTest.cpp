// The store's file format: reading bad pieces, writing and reading back, and
// the review check, run on the shipped store too.
#include <gtest/gtest.h>

#include "engine/BuildSettings.h"
#include "engine/testing/World.h"
#include "src/localisation/TranslationAsset.h"
#include "src/localisation/TranslationStoreCheck.h"
#include "tests/src/localisation/CaseName.h"

using Corvale::Tools::TranslationAsset;
using Corvale::Tools::TranslationStoreCheck;
using L = Corvale::Tools::LanguageId;
using nlohmann::json;

// Goes through dumped text and a fresh parse, as a saved file would, and not straight from one
// JSON value to a store.
TEST(TranslationStoreFile, WritesAndReadsBackTheSameStore) {
  engine::testing::World world;
  TranslationAsset store;
  store.AddLanguage(L::English);
  store.AddLanguage(L::ChineseSimplified);
  store.AddCategory("Gate");
  store.AddCategory("Menu");
  ASSERT_TRUE(store.MergeCategory(
      "Gate",
      {std::make_shared<Corvale::Tools::TranslationEntry>(
           "Ask", Corvale::Tools::TranslationEntry::Texts{"Ask a grown-up", std::nullopt}),
       std::make_shared<Corvale::Tools::TranslationEntry>(
           "Title", Corvale::Tools::TranslationEntry::Texts{"Grown-ups", "家长专区"})},
      false));
  // Set so that the checks below can show that this field is written and read back too.
  store.simulatedLang = 40;

  const auto text = store.ToJson().dump(2);
  auto back = TranslationAsset::FromJson(json::parse(text), "round trip");
  ASSERT_TRUE(back);
  EXPECT_TRUE(world.Errors().empty());
  // Comparing the two dumps finds what reading loses. Something never written would be absent from
  // both, so the checks that follow look at single fields as well.
  EXPECT_EQ(back->ToJson().dump(2), text);
  EXPECT_EQ(back->simulatedLang, 40);
  EXPECT_EQ(back->Langs(), store.Langs());
  // A missing text must come back as null. An empty string would count as a text and fail here.
  EXPECT_FALSE(back->GetText(0, 0, 1));
  EXPECT_EQ(back->GetText(0, 1, 1), "家长专区");
  // Texts are named by language, one per line.
  EXPECT_NE(text.find("\"ChineseSimplified\": \"家长专区\""), std::string::npos);
}

// Loading carries on past bad pieces: each one is logged with its JSON path and the rest is kept.
TEST(TranslationStoreFile, BadPiecesGiveOneErrorEachAndKeepIndices) {
  engine::testing::World world;
  // "Klingon" and the second "English" are dropped from the list, so French moves from position 2
  // in the file to column 1 in the store. Texts are keyed by language name and still land in the
  // right column.
  const auto doc = json::parse(R"({
    "langs": ["English", "Klingon", "French", "English"],
    "categories": [
      {"name": "Gate", "entries": [
        "not an entry",
        {"name": "Ask", "texts": {"English": "Ask", "French": 7, "Klingon": "x"}},
        {"name": "Go", "texts": {"English": "Go", "French": "Allez"}}
      ]},
      42,
      {"name": "Menu", "entries": [{"name": "Play", "texts": {"English": "Play", "French": null}}]}
    ]})");
  auto store = TranslationAsset::FromJson(doc, "TranslationsAsset.json");
  ASSERT_TRUE(store);
  EXPECT_EQ(store->Langs(), (std::vector<L>{L::English, L::French}));
  // A malformed entry or category still holds its place: UI texts count by index.
  ASSERT_EQ(store->Categories().size(), 3u);
  // "Go" is still entry 2, although entry 0 is malformed. Skipping the bad entry would shift it to
  // 1.
  EXPECT_EQ(store->GetText(0, 2, 1), "Allez");
  EXPECT_EQ(store->GetText(0, 1, 0), "Ask");
  // The number 7 is reported and stored as null, while the English text of the same entry is kept.
  EXPECT_FALSE(store->GetText(0, 1, 1));
  EXPECT_FALSE(store->GetText(0, 0, 0));
  EXPECT_EQ(store->GetText(2, 0, 0), "Play");
  for (auto& c : store->Categories())
    for (auto& e : c->Entries()) EXPECT_EQ(e->NbLang(), 2);

  const auto errors = world.Errors();
  // Two errors come from the language list, three from the entries of "Gate" and one from the
  // category 42. The null French text of "Play" is allowed and adds none.
  EXPECT_EQ(errors.size(), 6u);
  for (const char* expected :
       {"TranslationsAsset.json#/langs/1: expected a language name",
        "/langs/3: language \"English\" is listed twice", "/categories/0/entries/0: expected",
        "/categories/0/entries/1/texts/French: expected a string or null, found number",
        "/categories/0/entries/1/texts/Klingon: language not listed", "/categories/1: expected"})
    EXPECT_TRUE(world.LogContains(expected)) << expected;
}

TEST(TranslationStoreFile, ADocumentThatIsNoObjectLoadsNothing) {
  engine::testing::World world;
  EXPECT_FALSE(TranslationAsset::FromJson(json::array(), "TranslationsAsset.json"));
  EXPECT_TRUE(world.LogContains("TranslationsAsset.json#: expected an object"));
  // An empty object is valid and gives a store without languages, which is why no column is
  // active. Only a document of another type gives null.
  auto empty = TranslationAsset::FromJson(json::object(), "x.json");
  ASSERT_TRUE(empty);
  EXPECT_EQ(empty->GetActiveLangIndex(), -1);
}

// A store as raw JSON text with a fragment of the message it must cause. Matching a fragment
// leaves the rest of the wording free to change.
struct CheckCase {
  const char* fault;
  const char* store;
  const char* problem;  // "" when the store is fine
};

void PrintTo(const CheckCase& c, std::ostream* os) {
  *os << c.fault;
}

class StoreCheck : public ::testing::TestWithParam<CheckCase> {};

TEST_P(StoreCheck, FindsWhatAReviewerWouldMiss) {
  const auto& c = GetParam();
  const auto problems = TranslationStoreCheck::CheckText(c.store);
  // A store expected to be fine is judged here, because the search below fails when the list of
  // problems is empty.
  if (std::string(c.problem).empty()) {
    EXPECT_TRUE(problems.empty()) << c.fault << ": " << (problems.empty() ? "" : problems[0]);
    return;
  }
  bool found = false;
  // Any one message may match, so a faulty store may raise further problems without failing the
  // case.
  for (auto& p : problems) found |= p.find(c.problem) != std::string::npos;
  EXPECT_TRUE(found) << c.fault;
}

// Wraps entries in a store with two languages by joining adjacent string literals. A raw string is
// a single token to the preprocessor, so the commas inside it do not split the macro argument.
#define ENTRY(texts) \
  R"({"langs": ["English", "French"], "categories": [{"name": "Gate", "entries": [)" texts "]}]}"

// Each faulty store is meant to break one rule. A French text of one space counts as empty, and
// "v" lacks the {1} that the English "v{1}" has. The doubled "French" key explains why the check
// takes text: a parsed JSON object keeps one value per key, so the repeat would be gone.
INSTANTIATE_TEST_SUITE_P(
    Store, StoreCheck,
    ::testing::Values(
        CheckCase{"a good store",
                  ENTRY(R"({"name": "A", "texts": {"English": "a {0}", "French": "b {0}"}})"), ""},
        CheckCase{"missing language", ENTRY(R"({"name": "A", "texts": {"English": "a"}})"),
                  "(Gate/A): no text for French"},
        CheckCase{"empty text", ENTRY(R"({"name": "A", "texts": {"English": "a", "French": " "}})"),
                  "the French text is empty"},
        CheckCase{"null text", ENTRY(R"({"name": "A", "texts": {"English": "a", "French": null}})"),
                  "the French text is null"},
        CheckCase{
            "text twice",
            ENTRY(R"({"name": "A", "texts": {"English": "a", "French": "b", "French": "c"}})"),
            "key \"French\" appears twice in one object (after name \"A\")"},
        CheckCase{
            "unlisted language",
            ENTRY(R"({"name": "A", "texts": {"English": "a", "French": "b", "German": "c"}})"),
            "text for \"German\", which is not in /langs"},
        CheckCase{"lost placeholder",
                  ENTRY(R"({"name": "A", "texts": {"English": "v{1}", "French": "v"}})"),
                  "the French text lacks {1}"},
        CheckCase{"entry twice", ENTRY(R"({"name": "A", "texts": {"English": "a", "French": "b"}},
                                       {"name": "A", "texts": {"English": "a", "French": "b"}})"),
                  "entry name used twice"},
        CheckCase{"no English", R"({"langs": ["French"], "categories": []})",
                  "English is not listed"},
        CheckCase{"bad language", R"({"langs": ["English", "Elvish"], "categories": []})",
                  "\"Elvish\" is not a language name"},
        CheckCase{"broken JSON", R"({"langs": [)", "not valid JSON"}),
    localisationtest::CaseName());

TEST(TranslationStoreFile, TheShippedStoreIsComplete) {
  const auto path =
      std::filesystem::path(engine::build::kContentDir) / "resources" / "TranslationsAsset.json";
  const auto problems = TranslationStoreCheck::CheckFile(path);
  // Each problem is its own failure and does not stop the loop, so one run lists everything to be
  // mended in the store.
  for (auto& p : problems) ADD_FAILURE() << p;
}

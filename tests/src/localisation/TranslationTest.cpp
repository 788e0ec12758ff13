/*
 * Checks what a Translation writes into the Text beside it: a test builds a label, runs one frame
 * and reads the label back. A label is either given a small store built here or none, in which
 * case it takes the one shared through Translation::tr. That store and the content path outlive a
 * World, so the fixture puts them back between tests.
 */
#include "src/localisation/Translation.h"

#include <gtest/gtest.h>

#include "engine/BuildSettings.h"
#include "engine/services/Application.h"
#include "engine/testing/World.h"
#include "engine/ui/Text.h"

using Corvale::Tools::Translation;
using Corvale::Tools::TranslationAsset;
using engine::GameObject;
using engine::Ref;
using engine::testing::World;
using L = Corvale::Tools::LanguageId;

namespace {

// Each test is a new run of the app: a fresh shared store, its own device language.
class TranslationTest : public ::testing::Test {
 protected:
  void SetUp() override { Translation::tr.reset(); }
  void TearDown() override {
    Translation::tr.reset();
    engine::Application::contentPath(engine::build::kContentDir);
  }

  /// A label authored with the text "authored" and a Translation on it.
  static Ref<Translation> Label(World& world, int category, int entry,
                                std::shared_ptr<TranslationAsset> store = nullptr) {
    Ref<Translation> t;
    // The numbers and the store are set while the scene is still loading, so they are in place
    // when the label is enabled and writes its text. Calling this again loads a new scene in place
    // of the last one.
    world.LoadScene("Menu", [&](engine::Scene&) {
      auto* go = GameObject::New("label");
      go->AddComponent<engine::Text>()->text("authored");
      t = go->AddComponent<Translation>();
      t->category = category;
      t->entry = entry;
      t->translations = std::move(store);
    });
    world.Step();
    return t;
  }
  static std::string Shown(const Ref<Translation>& t) {
    return t->gameObject()->GetComponent<engine::Text>()->text();
  }
};

// Each language's text is its own name, so the label at category 0, entry 0 shows which language
// was chosen.
std::shared_ptr<TranslationAsset> StoreOf(std::vector<L> langs) {
  auto store = std::make_shared<TranslationAsset>();
  for (auto l : langs) store->AddLanguage(l);
  store->AddCategory("Menu");
  Corvale::Tools::TranslationEntry::Texts texts;
  for (auto l : langs) texts.emplace_back(std::string(Corvale::Tools::LanguageName(l)));
  store->MergeCategory("Menu", {std::make_shared<Corvale::Tools::TranslationEntry>("Play", texts)},
                       false);
  return store;
}

}  // namespace

TEST_F(TranslationTest, ShowsTheShippedTextInTheDeviceLanguage) {
  struct Case {
    const char* locale;
    const char* play;
  };
  for (auto c : {Case{"fr_FR", "Jouer"}, Case{"ja_JP", "あそぶ"}, Case{"zh_TW", "開始玩"},
                 Case{"zh_CN", "开始玩"}, Case{"ko", "놀이 시작"}, Case{"sv_SE", "Play"}}) {
    // Drops the store of the previous locale, so each case loads it afresh.
    Translation::tr.reset();
    World world;
    world.DeviceLanguage(c.locale);
    auto* store = Translation::SharedStore();
    ASSERT_TRUE(store);
    // Looks the indices up by name, so re-ordering the shipped store does not break the test.
    const int menu = store->IndexOfCategory("Menu");
    ASSERT_GE(menu, 0);
    const int play = store->Categories()[menu]->IndexOfEntry("Play");
    EXPECT_EQ(Shown(Label(world, menu, play)), c.play) << c.locale;
    EXPECT_TRUE(world.Errors().empty());
  }
}

TEST_F(TranslationTest, NegativeNumbersLeaveTheAuthoredTextOutOfRangeClearsIt) {
  World world;
  EXPECT_EQ(Shown(Label(world, -1, 0)), "authored");
  EXPECT_EQ(Shown(Label(world, 0, -1)), "authored");
  EXPECT_EQ(Shown(Label(world, 0, 999)), "");
  EXPECT_EQ(Shown(Label(world, 999, 0)), "");
}

TEST_F(TranslationTest, NoListedLanguageAndNoEnglishGivesEmptyTexts) {
  World world;
  world.DeviceLanguage("de_DE");
  // German is not listed and neither is English, the usual fallback. The label then goes empty
  // instead of taking the first language in the store.
  EXPECT_EQ(Shown(Label(world, 0, 0, StoreOf({L::French, L::Spanish}))), "");
}

TEST_F(TranslationTest, WritesOnEnableOnlyAndSharesOneStore) {
  World world;
  world.DeviceLanguage("fr");
  auto t = Label(world, 0, 0, StoreOf({L::English, L::French}));
  EXPECT_EQ(Shown(t), "French");
  // Text() follows the order given to StoreOf, so 1 is the French text.
  t->translations->Categories()[0]->Entries()[0]->Text()[1] = "Jouer";
  world.Step(2);
  EXPECT_EQ(Shown(t), "French");  // not refreshed while enabled
  t->enabled(false);
  // Enabling writes the text at once; no Step is needed before reading it.
  t->enabled(true);
  EXPECT_EQ(Shown(t), "Jouer");

  auto a = Label(world, -1, -1);
  auto* shared = Translation::tr.get();
  ASSERT_TRUE(shared);
  EXPECT_EQ(a->translations.get(), shared);
  EXPECT_EQ(Label(world, -1, -1)->translations.get(), shared);  // loaded once
}

TEST_F(TranslationTest, AMissingStoreLeavesTextsAsAuthoredWithoutAWord) {
  const auto empty = std::filesystem::temp_directory_path() / "fablewick-l10n-no-content";
  std::filesystem::create_directories(empty);
  // Set before the World is built, and put back by TearDown so that later tests find the real
  // content again.
  engine::Application::contentPath(empty);
  World world;
  EXPECT_EQ(Shown(Label(world, 0, 0)), "authored");
  EXPECT_FALSE(Translation::tr);
  EXPECT_TRUE(world.Errors().empty());
}

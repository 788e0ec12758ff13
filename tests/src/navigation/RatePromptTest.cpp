// The menu's rating prompt in every language: on each page its three answers
// share one text size and each fits its button on one line. With
// FABLEWICK_MENU_SNAPSHOT_DIR set, both pages of every language are drawn by
// the GL renderer and written there as PNG.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

#include "engine/assets/SceneLoader.h"
#include "engine/core/Transform.h"
#include "engine/render/Texture2D.h"
#include "engine/testing/World.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "src/Registration.h"
#include "src/gate/RateMe.h"
#include "src/localisation/Translation.h"
#include "tests/engine/render/RenderTestScene.h"

using Corvale::Tools::RateMe;
using Corvale::Tools::Translation;
using engine::GameObject;
using engine::testing::World;

namespace {

// Null when the variable is unset. The same answer picks the renderer in Opts and decides in
// Snapshot whether a picture is written.
const char* SnapshotDir() {
  return std::getenv("FABLEWICK_MENU_SNAPSHOT_DIR");
}

// The size must stay equal to the one Snapshot reads back, 1280 x 720. Without the variable the
// default options do, as the checks read layout values and no pixels.
World::Options Opts() {
  return SnapshotDir() ? rendertest::GLOptions(1280, 720) : World::Options();
}

// Every language of the translation store, by a locale that picks it.
const char* const kLocales[] = {"en", "fr", "de", "es", "it",    "pt",
                                "nl", "ru", "ja", "ko", "zh_TW", "zh_CN"};

// The translation store is static and would outlive a test, so it is cleared on both sides: no
// locale starts with the language of the one before, and none is left to other tests in the same
// run.
class RatePrompt : public ::testing::TestWithParam<const char*> {
 protected:
  void SetUp() override { Translation::tr.reset(); }
  void TearDown() override { Translation::tr.reset(); }
};

// The three answers of a page: one size, each on one line inside its box.
void ExpectAnswersFit(GameObject* page) {
  // -1 means no answer has been read yet: "Yes" sets the size, then "No" and "Later" are held to
  // it.
  int size = -1;
  for (const char* answer : {"Yes", "No", "Later"}) {
    engine::Transform* t = page->transform()->Find(std::string(answer) + "/Label");
    ASSERT_NE(t, nullptr) << answer;
    auto* text = t->gameObject()->GetComponent<engine::Text>();
    ASSERT_NE(text, nullptr) << answer;
    const engine::Rect box = engine::RectTransform::Of(t)->rect();
    const engine::Rect button = engine::RectTransform::Of(t->parent())->rect();
    // Best fit would let each label shrink by itself, and equal font sizes would then prove
    // nothing about what is drawn.
    EXPECT_FALSE(text->resizeTextForBestFit()) << answer << ": no size of its own";
    if (size < 0) size = text->fontSize();
    EXPECT_EQ(text->fontSize(), size) << answer;
    EXPECT_LE(text->preferredWidth(), box.width)
        << page->name() << "/" << answer << " \"" << text->text() << "\" runs onto two lines at "
        << size;
    EXPECT_LE(text->preferredHeight(), box.height) << answer << " \"" << text->text() << "\"";
    // The label's box must be at least 32 units narrower than its button: on a button 200 wide it
    // may take up to 168.
    EXPECT_LE(box.width, button.width - 32) << answer << ": clear of the rounded ends";
  }
}

void Snapshot(const World& world, const std::string& name) {
  const char* dir = SnapshotDir();
  if (!dir || !world.hasGL()) return;
  engine::Texture2D shot = rendertest::ReadScreen(1280, 720);
  auto png = shot.EncodeToPNG();
  std::ofstream(std::filesystem::path(dir) / (name + ".png"), std::ios::binary)
      .write(reinterpret_cast<const char*>(png.data()), static_cast<std::streamsize>(png.size()));
}

}  // namespace

// The language is set before the scene loads, so the labels are measured in the locale under test.
// Answering "no" on the first page is what brings up the second.
TEST_P(RatePrompt, TheThreeAnswersShareOneSizeAndFitOnOneLine) {
  const std::string locale = GetParam();
  Corvale::RegisterAllTypes();
  World world(Opts());
  world.DeviceLanguage(locale);
  engine::Scene& scene = world.LoadScene("Menu", nullptr);
  ASSERT_TRUE(engine::SceneLoader::LoadFile("scenes/Menu.scene.json", scene));
  world.Step();
  RateMe* rate = engine::FindObjectsOfType<RateMe>(true).at(0);
  rate->StartRateMe();
  world.Step(2);
  GameObject* enjoy = world.Find("Enjoy");
  ASSERT_TRUE(enjoy && enjoy->activeInHierarchy());
  ExpectAnswersFit(enjoy);
  Snapshot(world, "rate_" + locale + "_enjoy");

  rate->EnjoyResponse("no");
  world.Step(2);
  GameObject* feedback = world.Find("Feedback");
  ASSERT_TRUE(feedback && feedback->activeInHierarchy());
  ExpectAnswersFit(feedback);
  Snapshot(world, "rate_" + locale + "_feedback");
  // The streamed message is evaluated only when the check fails, so front() is not called on an
  // empty list.
  EXPECT_TRUE(world.Errors().empty()) << world.Errors().front();
}

INSTANTIATE_TEST_SUITE_P(EveryLanguage, RatePrompt, ::testing::ValuesIn(kLocales),
                         [](const ::testing::TestParamInfo<const char*>& info) {
                           // Test names may hold only letters, digits and underscores, which is
                           // why the locales are spelled like zh_TW, without a hyphen.
                           return std::string(info.param);
                         });

// The grown-ups corner in every language the store has (and an unknown one,
// which falls back to English): every translated text fits its box, each row
// of labels at one size. With FABLEWICK_GROWNUPS_SNAPSHOT_DIR set, the corner
// is drawn with the GL renderer at 1280x720 in each language and written there
// as PNG.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "engine/assets/SceneLoader.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/render/Texture2D.h"
#include "engine/testing/World.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "src/Registration.h"
#include "src/localisation/Translation.h"
#include "tests/engine/render/RenderTestScene.h"

using Corvale::Tools::Translation;
using engine::GameObject;
using engine::testing::World;

namespace {

const char* const kLocales[] = {"en", "fr", "de", "es",    "it",    "pt", "nl",
                                "ru", "ja", "ko", "zh_TW", "zh_CN", "xx"};

class GrownUpsLabels : public ::testing::TestWithParam<const char*> {
 protected:
  void SetUp() override { Translation::tr.reset(); }
  void TearDown() override { Translation::tr.reset(); }
};

// The menu in locale with the grown-ups panel open and laid out; the panel.
GameObject* OpenPanel(World& world, const char* locale) {
  Corvale::RegisterAllTypes();
  world.DeviceLanguage(locale);
  engine::Scene& scene = world.LoadScene("Menu", nullptr);
  if (!engine::SceneLoader::LoadFile("scenes/Menu.scene.json", scene)) return nullptr;
  world.Step();
  GameObject* panel = world.Find("Grown-ups Panel");
  if (!panel) return nullptr;
  panel->SetActive(true);
  world.Step(2);
  return panel;
}

}  // namespace

// Each text that follows the language: no word wider than its box, the
// wrapped text no taller, no shrinking to fit; texts of one row share a size.
TEST_P(GrownUpsLabels, EveryTranslatedTextFitsItsBoxAtOneSizePerRow) {
  World world;
  GameObject* panel = OpenPanel(world, GetParam());
  ASSERT_NE(panel, nullptr);
  std::map<float, std::vector<engine::Text*>> rows;
  int texts = 0;
  for (auto* t : panel->GetComponentsInChildren<Translation>()) {
    auto* text = t->gameObject()->GetComponent<engine::Text>();
    if (!text) continue;
    ++texts;
    const std::string what = std::string(GetParam()) + " \"" + text->text() + "\"";
    EXPECT_FALSE(text->resizeTextForBestFit()) << what << " shrinks to fit";
    const engine::Rect box = engine::RectTransform::Of(text->transform())->rect();
    EXPECT_LE(text->preferredHeight(), box.height)
        << what << " in " << box.width << " x " << box.height;
    // Lines break at spaces (and between CJK characters), so each word must fit alone.
    const std::string whole = text->text();
    std::istringstream words(whole);
    for (std::string word; words >> word;) {
      text->text(word);
      EXPECT_LE(text->preferredWidth(), box.width) << what << ": \"" << word << "\"";
    }
    text->text(whole);
    // Rows by height on the screen (canvas positions are pixels).
    rows[std::round(text->transform()->position().y)].push_back(text);
  }
  EXPECT_GE(texts, 4) << "the title and three links";
  for (const auto& [y, row] : rows)
    for (engine::Text* text : row)
      EXPECT_EQ(text->fontSize(), row.front()->fontSize())
          << GetParam() << " \"" << text->text() << "\" beside \"" << row.front()->text() << "\"";
}

INSTANTIATE_TEST_SUITE_P(Languages, GrownUpsLabels, ::testing::ValuesIn(kLocales),
                         [](const auto& info) { return std::string(info.param); });

TEST(GrownUpsSnapshots, TheCornerInEveryLanguage) {
  const char* dir = std::getenv("FABLEWICK_GROWNUPS_SNAPSHOT_DIR");
  if (!dir) GTEST_SKIP() << "FABLEWICK_GROWNUPS_SNAPSHOT_DIR is not set";
  for (const char* locale : kLocales) {
    Translation::tr.reset();
    World world(rendertest::GLOptions(1280, 720));
    if (!world.hasGL()) GTEST_SKIP() << "no offscreen GL here";
    ASSERT_NE(OpenPanel(world, locale), nullptr) << locale;
    world.Step(3);
    auto png = rendertest::ReadScreen(1280, 720).EncodeToPNG();
    std::ofstream(std::filesystem::path(dir) / (std::string("grownups-") + locale + ".png"),
                  std::ios::binary)
        .write(reinterpret_cast<const char*>(png.data()), static_cast<std::streamsize>(png.size()));
  }
  Translation::tr.reset();
}

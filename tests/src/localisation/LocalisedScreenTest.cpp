// The authored test screen in French and in Japanese, drawn by the GL
// renderer: translated labels, the version filled in, glyphs on screen.
// FABLEWICK_L10N_SNAPSHOT_DIR=<dir> also writes the pictures there.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>

#include "engine/BuildSettings.h"
#include "engine/assets/SceneLoader.h"
#include "engine/render/Texture2D.h"
#include "engine/testing/World.h"
#include "engine/ui/Text.h"
#include "src/Registration.h"
#include "src/localisation/Translation.h"
#include "tests/engine/render/RenderTestScene.h"

using Corvale::Tools::Translation;
using engine::GameObject;
using engine::testing::World;

namespace {

std::string Shown(World& world, const std::string& name) {
  std::string out = "<missing>";
  world.engine().ForEachObject([&](GameObject* go) {
    if (go->name() == name)
      if (auto* t = go->GetComponent<engine::Text>()) out = t->text();
  });
  return out;
}

// Pixels of [x0, x1) x [y0, y1) far from the cream background.
int InkPixels(const engine::Texture2D& shot, int x0, int y0, int x1, int y1) {
  int n = 0;
  for (int y = y0; y < y1; ++y)
    for (int x = x0; x < x1; ++x) {
      const engine::Color c = shot.GetPixel(x, y);
      if (c.r < 0.6f && c.b < 0.6f) ++n;
    }
  return n;
}

struct ScreenCase {
  const char* locale;
  const char* ask;
  const char* play;
  const char* version;
};

class LocalisedScreen : public ::testing::TestWithParam<ScreenCase> {
 protected:
  void SetUp() override { Translation::tr.reset(); }
  void TearDown() override { Translation::tr.reset(); }
};

}  // namespace

TEST_P(LocalisedScreen, ShowsTranslatedLabelsAndTheVersion) {
  const auto& c = GetParam();
  Corvale::RegisterAllTypes();
  World world(rendertest::GLOptions(640, 360));
  world.DeviceLanguage(c.locale);
  engine::Scene& scene = world.LoadScene("LocalisedLabels", nullptr);
  ASSERT_TRUE(engine::SceneLoader::LoadFile("scenes/tests/LocalisedLabels.scene.json", scene));
  world.Step();
  ASSERT_TRUE(world.Errors().empty()) << world.Errors().front();

  EXPECT_EQ(Shown(world, "AskGrownUp"), c.ask);
  EXPECT_EQ(Shown(world, "Label"), c.play);
  EXPECT_EQ(Shown(world, "Version"), std::string(c.version) + engine::build::kVersion);

  if (!world.hasGL()) GTEST_SKIP() << "no offscreen GL here";
  const engine::Texture2D shot = rendertest::ReadScreen(640, 360);
  EXPECT_GT(shot.GetPixel(5, 5).r, 0.5f);  // the canvas background is drawn
  // The sentence inks its band; the space between it and the button stays clear.
  EXPECT_GT(InkPixels(shot, 20, 220, 620, 340), 800);
  EXPECT_EQ(InkPixels(shot, 20, 205, 620, 215), 0);
  if (const char* dir = std::getenv("FABLEWICK_L10N_SNAPSHOT_DIR")) {
    const auto png = shot.EncodeToPNG();
    std::ofstream(std::filesystem::path(dir) / (std::string("l10n_") + c.locale + ".png"),
                  std::ios::binary)
        .write(reinterpret_cast<const char*>(png.data()), static_cast<std::streamsize>(png.size()));
  }
}

INSTANTIATE_TEST_SUITE_P(Localisation, LocalisedScreen,
                         ::testing::Values(ScreenCase{"fr", "Demande à un adulte de t'aider\u00a0!",
                                                      "Jouer", "Version "},
                                           ScreenCase{"ja", "おうちの人に きいてね！", "あそぶ",
                                                      "バージョン "}),
                         [](const auto& info) { return std::string(info.param.locale); });

TEST(LocalisedScreen, AuthoredLabelsNameTheEntriesTheirIndicesReach) {
  // Scenes refer to texts by index; the labels beside the numbers say what
  // the author meant, so a re-ordered store shows up here.
  Corvale::RegisterAllTypes();
  Translation::tr.reset();
  World world;
  engine::Scene& scene = world.LoadScene("LocalisedLabels", nullptr);
  ASSERT_TRUE(engine::SceneLoader::LoadFile("scenes/tests/LocalisedLabels.scene.json", scene));
  int checked = 0;
  world.engine().ForEachObject([&](GameObject* go) {
    for (auto* t : go->GetComponents<Translation>()) {
      ASSERT_TRUE(t->translations);
      const auto& cats = t->translations->Categories();
      ASSERT_LT(t->category, static_cast<int>(cats.size())) << go->name();
      EXPECT_EQ(cats[t->category]->Name(), t->catName) << go->name();
      ASSERT_LT(t->entry, cats[t->category]->NbEntries()) << go->name();
      EXPECT_EQ(cats[t->category]->Entries()[t->entry]->Name(), t->entName) << go->name();
      ++checked;
    }
  });
  EXPECT_EQ(checked, 3);
  Translation::tr.reset();
}

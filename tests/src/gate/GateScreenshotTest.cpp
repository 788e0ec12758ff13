// The gate panel drawn by the GL renderer, in English and in Chinese. With
// FABLEWICK_GATE_SNAPSHOT_DIR set, the pictures are written there as PNG.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>

#include "engine/render/Texture2D.h"
#include "tests/engine/render/RenderTestScene.h"
#include "tests/src/gate/GateFixture.h"

using namespace gatetest;
using engine::Color;

namespace {

bool Near(Color c, Color want, float tol = 0.04f) {
  return std::abs(c.r - want.r) < tol && std::abs(c.g - want.g) < tol &&
         std::abs(c.b - want.b) < tol;
}

// Pixels of the row band [y0, y1) much darker than the card: text strokes.
int DarkPixels(const engine::Texture2D& shot, int x0, int y0, int x1, int y1) {
  int n = 0;
  for (int y = y0; y < y1; ++y)
    for (int x = x0; x < x1; ++x) {
      Color c = shot.GetPixel(x, y);
      if (c.r + c.g + c.b < 1.5f) ++n;
    }
  return n;
}

}  // namespace

TEST(GateScreenshot, ThePanelIsBigAndReadableInEnglishAndChinese) {
  for (const char* locale : {"en_GB", "zh_CN"}) {
    SCOPED_TRACE(locale);
    engine::testing::World world(rendertest::GLOptions(1280, 720));
    if (!world.hasGL()) GTEST_SKIP() << "no offscreen GL here";
    world.DeviceLanguage(locale);
    // A bright game canvas below the gate: the gate must cover it.
    LoadGate(world, R"({"name": "Game", "layer": 5, "components": [{"type": "RectTransform"},
      {"type": "Canvas", "fields": {"sortingOrder": 100}}],
      "children": [{"name": "Back", "layer": 5, "components": [
        {"type": "RectTransform", "fields": {"anchorMin": [0, 0], "anchorMax": [1, 1], "sizeDelta": [0, 0]}},
        {"type": "Image", "fields": {"color": [0.4, 0.9, 0.5, 1]}}]}]})");
    ParentalCheckManager::Instance()->NewControl([](bool) {});
    world.Step(3);
    engine::Texture2D shot = rendertest::ReadScreen(1280, 720);
    if (const char* dir = std::getenv("FABLEWICK_GATE_SNAPSHOT_DIR")) {
      auto png = shot.EncodeToPNG();
      std::ofstream(std::filesystem::path(dir) / (std::string("gate_") + locale + ".png"),
                    std::ios::binary)
          .write(reinterpret_cast<const char*>(png.data()),
                 static_cast<std::streamsize>(png.size()));
    }
    // The dimmed backdrop over the game at the edges, the card in the middle.
    Color edge = shot.GetPixel(20, 20);
    EXPECT_LT(edge.g, 0.5f) << "the game below is dimmed";
    EXPECT_TRUE(Near(shot.GetPixel(640, 360 + 300), {1, 0.97f, 0.88f, 1}, 0.05f))
        << "the card near its top edge";
    // Big question and title strokes; four round coloured answers about 160 px
    // across, the card showing at their corner boxes.
    EXPECT_GT(DarkPixels(shot, 200, 320, 1080, 460), 4000) << "the question";
    EXPECT_GT(DarkPixels(shot, 200, 580, 1080, 640), 800) << "the title";
    auto colourful = [](Color at) {
      return std::max({at.r, at.g, at.b}) - std::min({at.r, at.g, at.b}) > 0.3f;
    };
    for (int i = 0; i < 4; ++i) {
      SCOPED_TRACE("answer " + std::to_string(i));
      engine::Vector2 c = CentreOf("Answer" + std::to_string(i));
      const int x = static_cast<int>(c.x), y = static_cast<int>(c.y);
      EXPECT_TRUE(colourful(shot.GetPixel(x, y - 60))) << "a coloured button below the number";
      EXPECT_TRUE(colourful(shot.GetPixel(x - 70, y))) << "round: its side";
      EXPECT_FALSE(colourful(shot.GetPixel(x - 78, y - 78))) << "round: no corner";
    }
    EXPECT_TRUE(world.Errors().empty()) << world.Errors().front();
  }
}

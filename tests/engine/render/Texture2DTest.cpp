// Texture2D memory copy, PNG encoding and decoding, and read-back clipping.
#include <gtest/gtest.h>

#include "engine/render/RenderTexture.h"
#include "engine/render/Texture2D.h"
#include "engine/testing/World.h"

using namespace engine;

namespace {

TEST(Texture2D, PngRoundTripKeepsEveryPixelAndTheBottomRowAtTheBottom) {
  engine::testing::World world;
  Texture2D t(5, 3);
  for (int y = 0; y < 3; ++y)
    for (int x = 0; x < 5; ++x) t.SetPixel(x, y, Color(x / 4.0f, y / 2.0f, 0.5f, 1 - x * 0.1f));
  auto png = t.EncodeToPNG();
  Texture2D back(1, 1);
  ASSERT_TRUE(back.LoadImage(png));
  EXPECT_EQ(back.width(), 5);
  EXPECT_EQ(back.height(), 3);
  EXPECT_EQ(back.GetRawTextureData(), t.GetRawTextureData());
}

TEST(Texture2D, LoadImageOfDamagedBytesKeepsTheTextureAndLogsOneLine) {
  engine::testing::World world;
  Texture2D t(2, 2);
  t.SetPixel(0, 0, Color(1, 0, 0, 1));
  auto good = t.EncodeToPNG();
  std::vector<std::uint8_t> cases[] = {
      {},
      {1, 2, 3},
      std::vector<std::uint8_t>(good.begin(), good.begin() + static_cast<long>(good.size() / 2)),
  };
  for (auto& bytes : cases) {
    world.ClearLog();
    EXPECT_FALSE(t.LoadImage(bytes));
    EXPECT_EQ(world.Errors().size(), 1u);
    EXPECT_EQ(t.width(), 2);
    EXPECT_EQ(t.GetPixel(0, 0), Color(1, 0, 0, 1));
  }
}

TEST(Texture2D, ReadPixelsClipsToTheSourceAndTheTexture) {
  engine::testing::World world;  // null renderer, 1280 x 720 screen cleared to black
  Texture2D t(4, 4);
  for (int y = 0; y < 4; ++y)
    for (int x = 0; x < 4; ++x) t.SetPixel(x, y, Color(0, 1, 0, 1));
  world.Step();
  // Source half off the screen's left edge: only its on-screen half lands,
  // at destination x 2..3, rows 2..3.
  t.ReadPixels(Rect(-2, 0, 4, 2), 0, 2);
  EXPECT_EQ(t.GetPixel(2, 2), Color(0, 0, 0, 1));
  EXPECT_EQ(t.GetPixel(3, 3), Color(0, 0, 0, 1));
  EXPECT_EQ(t.GetPixel(1, 3), Color(0, 1, 0, 1));  // would come from off-screen: untouched
  EXPECT_EQ(t.GetPixel(0, 0), Color(0, 1, 0, 1));
  // Destination partly off the texture.
  t.ReadPixels(Rect(0, 0, 4, 4), 3, -2);
  EXPECT_EQ(t.GetPixel(3, 1), Color(0, 0, 0, 1));
  EXPECT_EQ(t.GetPixel(3, 2), Color(0, 0, 0, 1));  // from the earlier read
  EXPECT_EQ(t.GetPixel(2, 1), Color(0, 1, 0, 1));
  t.ReadPixels(Rect(5000, 5000, 4, 4), 0, 0);  // nothing to read
  EXPECT_TRUE(world.Errors().empty());
}

}  // namespace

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

namespace {

// A PNG whose header claims a size; the rest is a valid 1x1 picture's data,
// which a decoder must never be asked to stretch.
std::vector<std::uint8_t> WithClaimedSize(std::vector<std::uint8_t> png, std::uint32_t w,
                                          std::uint32_t h) {
  // Signature (8), IHDR length and type (8), then width and height, big-endian.
  for (int i = 0; i < 4; ++i) {
    png[16 + i] = static_cast<std::uint8_t>(w >> (24 - 8 * i));
    png[20 + i] = static_cast<std::uint8_t>(h >> (24 - 8 * i));
  }
  // The header's checksum (type and 13 data bytes), so only the size is wrong.
  std::uint32_t crc = 0xFFFFFFFFu;
  for (int i = 12; i < 29; ++i) {
    crc ^= png[static_cast<std::size_t>(i)];
    for (int k = 0; k < 8; ++k) crc = (crc >> 1) ^ (0xEDB88320u & (0u - (crc & 1u)));
  }
  crc ^= 0xFFFFFFFFu;
  for (int i = 0; i < 4; ++i) png[29 + i] = static_cast<std::uint8_t>(crc >> (24 - 8 * i));
  return png;
}

TEST(Texture2D, EncodePngOfRawPixelsMatchesTheTexturesOwnEncoding) {
  engine::testing::World world;
  Texture2D t(7, 4);
  for (int y = 0; y < 4; ++y)
    for (int x = 0; x < 7; ++x) t.SetPixel(x, y, Color(x / 6.0f, y / 3.0f, 0.25f, 1));
  EXPECT_EQ(Texture2D::EncodePNG(7, 4, t.GetRawTextureData()), t.EncodeToPNG());
  // Sizes that do not match the pixels give nothing rather than reading past them.
  EXPECT_TRUE(Texture2D::EncodePNG(8, 4, t.GetRawTextureData()).empty());
  EXPECT_TRUE(Texture2D::EncodePNG(0, 4, t.GetRawTextureData()).empty());
  EXPECT_TRUE(world.Errors().empty());
}

// Encoded a few rows at a time (over frames, without a worker), a picture
// comes out byte for byte as in one go, and decodes to the same pixels.
TEST(Texture2D, APngEncodedInSlicesIsTheSameFile) {
  engine::testing::World world;
  Texture2D t(9, 7);
  for (int y = 0; y < 7; ++y)
    for (int x = 0; x < 9; ++x) t.SetPixel(x, y, Color(x / 8.0f, y / 6.0f, 0.5f, 1));
  const std::vector<std::uint8_t>& pixels = t.GetRawTextureData();
  for (int rows : {1, 3, 7, 100}) {
    Texture2D::PngEncoding encoding(9, 7, pixels);
    int steps = 1;
    while (!encoding.Step(rows)) ++steps;
    EXPECT_EQ(steps, (7 + rows - 1) / rows) << rows;
    const std::vector<std::uint8_t> png = encoding.Take();
    EXPECT_EQ(png, Texture2D::EncodePNG(9, 7, pixels)) << rows;
    Texture2D back(1, 1);
    ASSERT_TRUE(back.LoadImage(png)) << rows;
    EXPECT_EQ(back.GetRawTextureData(), pixels) << rows;
  }
  // Sizes that do not match the pixels: done at once, with nothing.
  Texture2D::PngEncoding wrong(10, 7, pixels);
  EXPECT_TRUE(wrong.Step(1));
  EXPECT_TRUE(wrong.Take().empty());
  EXPECT_TRUE(world.Errors().empty());
}

TEST(Texture2D, QuietLoadSaysWhyAndLogsNothing) {
  engine::testing::World world;
  Texture2D one(1, 1);
  one.SetPixel(0, 0, Color(0, 1, 0, 1));
  const auto good = one.EncodeToPNG();
  struct Case {
    const char* name;
    std::vector<std::uint8_t> bytes;
    const char* why;
  } cases[] = {
      {"text", {'h', 'e', 'l', 'l', 'o', ' ', 'w', 'o', 'r', 'l', 'd'}, "not a PNG"},
      {"truncated", std::vector<std::uint8_t>(good.begin(), good.begin() + 40), "damaged"},
      {"too wide", WithClaimedSize(good, Texture2D::kMaxImageSide + 1, 1), "too large"},
      {"too tall", WithClaimedSize(good, 1, 100000), "too large"},
  };
  for (auto& c : cases) {
    Texture2D t(2, 2);
    std::string why;
    EXPECT_FALSE(t.LoadImage(c.bytes, why)) << c.name;
    EXPECT_NE(why.find(c.why), std::string::npos) << c.name << ": " << why;
    EXPECT_EQ(t.width(), 2) << c.name;
  }
  EXPECT_TRUE(world.Errors().empty()) << world.Errors().front();
}

}  // namespace

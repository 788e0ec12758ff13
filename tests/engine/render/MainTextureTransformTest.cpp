// "_MainTex" scale and offset on materials: read, written, copied, drawn.
#include <gtest/gtest.h>

#include "engine/render/Material.h"
#include "tests/engine/render/RenderTestScene.h"

using namespace engine;
using World = engine::testing::World;
using namespace rendertest;

TEST(MainTextureTransform, DefaultsSetsAndPrivateCopies) {
  World world;
  auto m = Unlit(Color::white());
  EXPECT_EQ(m->mainTextureScale(), Vector2(1, 1));
  EXPECT_EQ(m->mainTextureOffset(), Vector2(0, 0));
  // Scale and offset may come before the texture, and survive it.
  m->mainTextureScale({0.5f, 0.25f});
  m->mainTextureOffset({0.5f, 0.75f});
  m->mainTexture(std::make_shared<Texture2D>(2, 2));
  EXPECT_EQ(m->mainTextureScale(), Vector2(0.5f, 0.25f));
  EXPECT_EQ(m->GetTextureOffset("_MainTex"), Vector2(0.5f, 0.75f));
  Material copy(*m);
  copy.mainTextureOffset({0, 0});
  EXPECT_EQ(m->mainTextureOffset(), Vector2(0.5f, 0.75f));
  // A name that is no texture reads as untransformed.
  m->SetFloat("_Glossiness", 0.5f);
  EXPECT_EQ(m->GetTextureScale("_Glossiness"), Vector2(1, 1));
  EXPECT_EQ(m->GetTextureOffset("_Missing"), Vector2(0, 0));
}

TEST(MainTextureTransform, ReadFromMaterialFiles) {
  World world;
  auto m = Material::FromJson(
      R"({"shader": "Unlit", "properties": {"_MainTex": {"texture": "sprites/forest/PaintBlob.png", "scale": [0.2, 0.5], "offset": [0.4, 0.5]}}})",
      "inline");
  ASSERT_NE(m, nullptr);
  EXPECT_TRUE(world.Errors().empty());
  EXPECT_NE(m->mainTexture(), nullptr);
  EXPECT_EQ(m->mainTextureScale(), Vector2(0.2f, 0.5f));
  EXPECT_EQ(m->mainTextureOffset(), Vector2(0.4f, 0.5f));
}

TEST(MainTextureTransform, TheOffsetPicksTheCellThatIsDrawn) {
  World world(GLOptions());
  if (!world.hasGL()) GTEST_SKIP() << "no offscreen GL here";
  // Two cells side by side: red on the left, green on the right.
  auto sheet = std::make_shared<Texture2D>(2, 1);
  sheet->filterMode(FilterMode::Point);
  sheet->SetPixel(0, 0, {1, 0, 0, 1});
  sheet->SetPixel(1, 0, {0, 1, 0, 1});
  sheet->Apply();
  auto m = Unlit(Color::white());
  m->mainTexture(sheet);
  m->mainTextureScale({0.5f, 1});
  m->mainTextureOffset({0.5f, 0});
  world.LoadScene("Sheet", [&](Scene&) {
    AddCamera();
    AddShape("Quad", Primitives::Box(), m)->transform()->localScale({6, 6, 1});
  });
  world.Step();
  Color c = ReadScreen(64, 64).GetPixel(32, 32);
  EXPECT_LT(c.r, 0.05f);
  EXPECT_GT(c.g, 0.95f);
}

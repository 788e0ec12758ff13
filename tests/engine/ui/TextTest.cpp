/*
 * Checks text from decoding to drawn quads: which font supplies a glyph, where lines break, what
 * is cut off, where the block sits, and how broken bytes are handled. Most tests build a
 * TextScene, one label on one canvas stepped once, and read either the label's own layout or the
 * draw list the UI module made from it. Line counts and meshes are read right after a setter,
 * without a Step, so layout has to be brought up to date on demand. Draw lists are read after a
 * Step.
 */
#include <gtest/gtest.h>

#include "engine/ui/Font.h"
#include "engine/ui/GlyphAtlas.h"
#include "engine/ui/Text.h"
#include "tests/engine/ui/UiFixture.h"

using engine::Font;
using engine::GlyphAtlas;
using engine::Text;
using engine::TextAnchor;
using engine::UIDrawList;
using namespace uitest;

namespace {

struct TextScene {
  engine::testing::World world;
  Text* text = nullptr;
  explicit TextScene(const std::string& content, float w = 400, float h = 100) {
    world.LoadScene("Ui", [&](engine::Scene&) {
      GameObject* canvas = NewCanvas("Canvas");
      text = NewElement("Label", canvas, 100, 100, w, h)->AddComponent<Text>();
      text->fontSize(32);
      text->text(content);
    });
    world.Step();
  }
  // The label is the only graphic in the scene, so the vertices here are all glyph corners.
  const UIDrawList& List() {
    return world.engine().GetModule<engine::UIModule>()->drawLists().at(0);
  }
};

// Sum of atlas alpha under every glyph quad of the first draw list.
long InkUnderGlyphs(const UIDrawList& list) {
  const GlyphAtlas& atlas = GlyphAtlas::Shared();
  long ink = 0;
  // A quad is four vertices in a row; the first and third are opposite corners and so bound its
  // area in the atlas.
  for (std::size_t q = 0; q + 3 < list.vertices.size(); q += 4) {
    auto uv0 = list.vertices[q].uv, uv1 = list.vertices[q + 2].uv;
    // Texture coordinates run from 0 to 1, so they are scaled by the atlas size to get texels.
    for (int y = int(uv0.y * atlas.height()); y < int(uv1.y * atlas.height()); ++y)
      for (int x = int(uv0.x * atlas.width()); x < int(uv1.x * atlas.width()); ++x)
        ink += atlas.alpha(x, y);
  }
  return ink;
}

}  // namespace

TEST(Text, ChineseComesFromTheFallbackFont) {
  auto latin = Font::Default();
  ASSERT_TRUE(latin);
  EXPECT_TRUE(latin->HasCharacter(U'A'));
  EXPECT_FALSE(latin->HasCharacter(U'中'));
  EXPECT_TRUE(Font::Fallback()->HasCharacter(U'中'));
  // The glyph's source tells which font really supplied it, even though the Latin font was asked.
  EXPECT_EQ(latin->GetGlyph(U'中', 32).source, Font::Fallback().get());
  EXPECT_EQ(latin->GetGlyph(U'A', 32).source, latin.get());
  // Russian: Cyrillic comes from its own fallback, before the CJK font.
  EXPECT_FALSE(latin->HasCharacter(U'Ж'));
  EXPECT_EQ(latin->GetGlyph(U'Ж', 32).source, Font::CyrillicFallback().get());

  TextScene s("你好，世界");
  const UIDrawList& list = s.List();
  ASSERT_EQ(list.commands.size(), 1u);
  EXPECT_EQ(list.commands[0].atlas, &GlyphAtlas::Shared());
  EXPECT_EQ(list.vertices.size(), 5u * 4u) << "one quad per glyph";
  // The bound is 25500, an average of 20 fully opaque texels for each of the five glyphs.
  EXPECT_GT(InkUnderGlyphs(list), 5 * 255 * 20) << "the glyphs have ink in the atlas";
  EXPECT_TRUE(s.world.Errors().empty());
}

TEST(Text, WrapsWordsAndCjkToTheWidth) {
  struct Case {
    const char* text;
    float width;
    int lines;
  };
  const Case cases[] = {
      {"Hello", 400, 1},
      {"Hello colourful world of crayons", 150, 4},  // Hello | colourful | world of | crayons
      {"first\nsecond", 400, 2},
      {"这是一个很长的中文句子没有空格", 150, 4},
      {"Supercalifragilistic", 60, 5},  // a word wider than the line breaks inside
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    // A height of 1000 leaves room for all the lines, so truncation cannot lower the count.
    TextScene s(c.text, c.width, 1000);
    EXPECT_EQ(s.text->lineCount(), c.lines);
    // Every glyph stays inside the rectangle's width.
    for (auto& v : s.List().vertices) {
      // Four units of slack on both sides allow for glyph quads that reach slightly past the
      // text's edge.
      EXPECT_GE(v.position.x, 100 - 4);
      EXPECT_LE(v.position.x, 100 + c.width + 4);
    }
  }
}

TEST(Text, TruncateDropsLinesThatDoNotFitButKeepsTheFirst) {
  // At font size 32, a height of 80 has room for two lines but not for three.
  TextScene s("one\ntwo\nthree\nfour", 400, 80);
  EXPECT_EQ(s.text->lineCount(), 2);
  s.text->verticalOverflow(Text::VerticalWrapMode::Overflow);
  EXPECT_EQ(s.text->lineCount(), 4);
  s.text->verticalOverflow(Text::VerticalWrapMode::Truncate);
  s.world.engine().GetModule<engine::UIModule>();
  // Five units is less than one line, yet the count must stay at 1 and not drop to 0.
  s.text->rectTransform()->sizeDelta({400, 5});
  EXPECT_EQ(s.text->lineCount(), 1);
}

TEST(Text, AlignmentPlacesTheBlock) {
  struct Case {
    TextAnchor anchor;
    bool nearLeft, nearTop;
  };
  const Case cases[] = {{TextAnchor::UpperLeft, true, true},
                        {TextAnchor::LowerRight, false, false},
                        {TextAnchor::MiddleCenter, false, false}};
  for (const Case& c : cases) {
    TextScene s("Hi", 400, 300);
    s.text->alignment(c.anchor);
    s.world.Step();
    float minX = 1e9f, maxY = -1e9f;
    for (auto& v : s.List().vertices)
      minX = std::min(minX, v.position.x), maxY = std::max(maxY, v.position.y);
    // The label covers x 100 to 500 and y 100 to 400, so near means within 20 units of its left or
    // top edge. Centred text starts far beyond x 120 and ends well below y 380.
    EXPECT_EQ(minX < 120, c.nearLeft);
    EXPECT_EQ(maxY > 380, c.nearTop);
  }
}

TEST(Text, BadInputNeverCrashes) {
  // The explicit lengths matter for the string with a leading zero byte, which would otherwise end
  // up empty. The second case stops after two bytes of a three-byte character, and the last one
  // encodes half of a surrogate pair.
  const std::string cases[] = {std::string("\xff\xfe broken", 9), std::string("cut \xe4\xb8", 6),
                               std::string("\0zero", 5), std::string(2000, 'W'),
                               "\xed\xa0\x80 surrogate"};
  for (const std::string& t : cases) {
    TextScene s(t, 200, 50);
    s.world.Step();
    EXPECT_TRUE(s.world.Errors().empty());
  }
  EXPECT_EQ(engine::DecodeUtf8(std::string("a\xff", 2)), std::u32string(U"a\uFFFD"));
  // Both bytes are rejected one by one, giving two replacement characters and never a slash.
  EXPECT_EQ(engine::DecodeUtf8("\xc0\xaf"), std::u32string(U"\uFFFD\uFFFD"));  // overlong '/'
  EXPECT_EQ(engine::DecodeUtf8("中"), std::u32string(U"中"));
}

TEST(Text, AMissingFontFileIsOneErrorLine) {
  engine::testing::World world;
  EXPECT_EQ(Font::Load("fonts/NoSuchFont.ttf"), nullptr);
  EXPECT_EQ(world.Errors().size(), 1u);
}

TEST(Text, LayoutIsCachedUntilSomethingChanges) {
  TextScene s("Cached label");
  const engine::UIMesh* first = &s.text->mesh();
  // This is a copy of the count, so it still holds the old number once the text has changed.
  auto quads = first->quads.size();
  s.world.Step(3);
  EXPECT_EQ(s.text->mesh().quads.size(), quads);
  s.text->text("Cached label, longer now");
  EXPECT_GT(s.text->mesh().quads.size(), quads);
}

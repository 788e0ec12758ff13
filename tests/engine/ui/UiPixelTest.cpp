// UI pixels drawn by the GL renderer on the offscreen context.
#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>

#include "engine/render/Texture2D.h"
#include "engine/ui/Font.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Text.h"
#include "tests/engine/render/RenderTestScene.h"
#include "tests/engine/ui/UiFixture.h"

using engine::Color;
using engine::Image;
using engine::Text;
using engine::TextAnchor;
using engine::Texture2D;
using namespace uitest;

namespace {

// This has to be a macro because GTEST_SKIP returns from the function it stands in, which must be
// the test. The static_assert takes up the semicolon written after the call.
#define REQUIRE_GL(world)                                       \
  if (!(world).hasGL()) GTEST_SKIP() << "no offscreen GL here"; \
  static_assert(true)

// Text made here does not catch raycasts, so a label laid over a button leaves the taps to the
// button.
Text* Label(GameObject* parent, const std::string& s, float x, float y, float w, float h, int size,
            Color color, TextAnchor anchor = TextAnchor::MiddleCenter) {
  auto* t = NewElement("Label", parent, x, y, w, h)->AddComponent<Text>();
  t->text(s);
  t->fontSize(size);
  t->color(color);
  t->alignment(anchor);
  t->raycastTarget(false);
  return t;
}

// Pixels in [x0, x1) x [y0, y1) brighter than the background in every channel.
int BrightPixels(const Texture2D& shot, int x0, int y0, int x1, int y1) {
  int n = 0;
  for (int y = y0; y < y1; ++y)
    for (int x = x0; x < x1; ++x) {
      Color c = shot.GetPixel(x, y);
      // All three channels must pass, which leaves out the coloured surfaces: the yellow fill has
      // only 0.2 blue, and the sky backdrop only 0.55 red.
      if (c.r > 0.6f && c.g > 0.6f && c.b > 0.6f) ++n;
    }
  return n;
}

}  // namespace

TEST(UiPixels, ChineseTextDrawsGlyphsFromTheFallbackFont) {
  engine::testing::World world(rendertest::GLOptions(200, 80));
  REQUIRE_GL(world);
  world.LoadScene("Ui", [](engine::Scene&) {
    GameObject* canvas = NewCanvas("Canvas");
    NewElement("Back", canvas, 0, 0, 200, 80)->AddComponent<Image>()->color({0.1f, 0.1f, 0.3f, 1});
    Label(canvas, "中文", 0, 0, 100, 80, 40, {1, 1, 1, 1});
  });
  // If the default font had this character, the pixels below would prove nothing about the
  // fallback.
  ASSERT_FALSE(engine::Font::Default()->HasCharacter(U'中'));
  world.Step();
  Texture2D shot = rendertest::ReadScreen(200, 80);
  // Two ideographs of about 40 px: plenty of white strokes in the left half, none on the right.
  EXPECT_GT(BrightPixels(shot, 0, 0, 100, 80), 150);
  // The label's rectangle ends at x = 100, so a bright pixel beyond it would mean text drawn in
  // the wrong place.
  EXPECT_EQ(BrightPixels(shot, 100, 0, 200, 80), 0);
  Color back = shot.GetPixel(150, 40);
  EXPECT_NEAR(back.b, 0.3f, 0.02f);
  EXPECT_TRUE(world.Errors().empty());
}

TEST(UiPixels, TestScreenWithButtonsTextsAndASlider) {
  engine::testing::World world(rendertest::GLOptions(640, 360));
  REQUIRE_GL(world);
  engine::Slider* slider = nullptr;
  engine::Button* play = nullptr;
  world.LoadScene("Ui", [&](engine::Scene&) {
    NewEventSystem();
    GameObject* canvas = NewCanvas("Canvas");
    NewElement("Back", canvas, 0, 0, 640, 360)
        ->AddComponent<Image>()
        ->color({0.55f, 0.8f, 0.95f, 1});
    Label(canvas, "Colour the forest!", 20, 290, 600, 60, 40, {0.15f, 0.2f, 0.45f, 1});
    Label(canvas, "给森林涂上颜色吧！", 20, 240, 600, 50, 32, {0.6f, 0.1f, 0.3f, 1});
    // With a null counter NewButton adds no click listener; only the look of the buttons matters
    // here.
    play = NewButton("Play", canvas, 40, 140, 240, 80, nullptr);
    play->GetComponent<Image>()->color({0.3f, 0.75f, 0.3f, 1});
    Label(play->gameObject(), "Play  开始", 0, 0, 240, 80, 34, {1, 1, 1, 1});
    auto* off = NewButton("Off", canvas, 360, 140, 240, 80, nullptr);
    off->GetComponent<Image>()->color({0.95f, 0.55f, 0.2f, 1});
    off->interactable(false);
    Label(off->gameObject(), "Later", 0, 0, 240, 80, 34, {1, 1, 1, 1});
    // Slider: track, fill, handle.
    GameObject* s = NewElement("Slider", canvas, 60, 50, 520, 30);
    s->AddComponent<Image>()->color({0.3f, 0.3f, 0.35f, 1});
    // The fill starts with no size of its own; the slider stretches it by moving its anchors.
    GameObject* fill = NewElement("Fill", s, 0, 0, 0, 0);
    fill->AddComponent<Image>()->color({1, 0.85f, 0.2f, 1});
    GameObject* area = NewElement("HandleArea", s, 0, 0, 520, 30);
    GameObject* handle = NewElement("Handle", area, 0, 0, 0, 0);
    auto* hrt = handle->GetComponent<engine::RectTransform>();
    // A centred pivot puts the middle of the handle on the value, not its left edge.
    hrt->pivot({0.5f, 0.5f});
    hrt->sizeDelta({24, 44});
    handle->AddComponent<Image>()->color({1, 1, 1, 1});
    slider = s->AddComponent<engine::Slider>();
    slider->fillRect =
        engine::Ref<engine::RectTransform>(fill->GetComponent<engine::RectTransform>());
    slider->handleRect = engine::Ref<engine::RectTransform>(hrt);
    slider->targetGraphic = engine::Ref<engine::Graphic>(handle->GetComponent<Image>());
  });
  world.Step();
  // The track starts at x = 60 and is 520 wide, so this is x = 372, and y = 65 is halfway up it.
  // The slider's range was left alone, so 0.6 of the track reads as the value 0.6.
  Tap(world, {60 + 520 * 0.6f, 65});  // the slider follows a tap
  EXPECT_NEAR(slider->value(), 0.6f, 0.01f);
  world.Step(10);
  Texture2D shot = rendertest::ReadScreen(640, 360);
  // With the variable set, the picture is also saved to the path it names; the checks below run
  // either way.
  if (const char* out = std::getenv("FABLEWICK_UI_SNAPSHOT")) {
    auto png = shot.EncodeToPNG();
    std::ofstream(out, std::ios::binary)
        .write(reinterpret_cast<const char*>(png.data()), static_cast<std::streamsize>(png.size()));
  }
  // Alpha is ignored, and 0.03 allows about 7 steps out of 255 in each channel.
  auto near = [](Color c, Color want) {
    return std::abs(c.r - want.r) < 0.03f && std::abs(c.g - want.g) < 0.03f &&
           std::abs(c.b - want.b) < 0.03f;
  };
  // Screen and canvas are both 640 x 360, so pixels equal canvas units. This one is 10 in from the
  // button's corner, clear of the centred label.
  EXPECT_TRUE(near(shot.GetPixel(50, 150), {0.3f, 0.75f, 0.3f, 1})) << "the play button";
  // The disabled button: its colour times the disabled tint, blended at half alpha.
  Color off = shot.GetPixel(370, 150);
  // Below 0.95 rules out the untinted colour, and above 0.6 rules out the bare backdrop, whose red
  // is 0.55.
  EXPECT_LT(off.r, 0.95f);
  EXPECT_GT(off.r, 0.6f);
  // The value sits at x = 372, so 100 is well inside the fill and 500 well past the handle.
  EXPECT_TRUE(near(shot.GetPixel(100, 65), {1, 0.85f, 0.2f, 1})) << "the fill left of the value";
  EXPECT_TRUE(near(shot.GetPixel(500, 65), {0.3f, 0.3f, 0.35f, 1})) << "the track right of it";
  // The button's own red and blue are 0.3, so only the label can supply bright pixels in its
  // rectangle.
  EXPECT_GT(BrightPixels(shot, 40, 140, 280, 220), 100) << "the white label on the button";
  EXPECT_TRUE(world.Errors().empty());
}

/*
 * Checks the geometry the UI module produces: the order of canvases and elements, sliced sprites,
 * button tints and mask clipping. Each test builds a small canvas tree inside LoadScene, runs
 * frames so that layout and drawing happen, then reads the module's draw lists. A plain or sliced
 * image piece takes four vertices, so vertex counts tell how many pieces were drawn and index 4 *
 * n starts piece n.
 */
#include <gtest/gtest.h>

#include "engine/render/Sprite.h"
#include "engine/render/Texture2D.h"
#include "engine/ui/RectMask2D.h"
#include "tests/engine/ui/UiFixture.h"

using engine::Image;
using engine::UIDrawList;
using engine::UIModule;
using engine::Vector2;
using namespace uitest;

TEST(UIDrawList, CanvasesDrawInSortingOrderAndElementsInHierarchyOrder) {
  engine::testing::World world;
  GameObject* nested = nullptr;
  world.LoadScene("Ui", [&](engine::Scene&) {
    // Created first but with the higher order, so the expected result can come only from sorting
    // and not from creation order.
    GameObject* top = NewCanvas("Top", 7);
    NewElement("TopImage", top, 0, 0, 10, 10)->AddComponent<Image>()->color({1, 0, 0, 1});
    GameObject* bottom = NewCanvas("Bottom", -3);
    NewElement("First", bottom, 0, 0, 10, 10)->AddComponent<Image>()->color({0, 1, 0, 1});
    NewElement("Second", bottom, 20, 0, 10, 10)->AddComponent<Image>()->color({0, 0, 1, 1});
    nested = NewElement("Nested", bottom, 40, 0, 10, 10);
    nested->AddComponent<engine::Canvas>();
    nested->AddComponent<Image>();
  });
  world.Step();
  auto& lists = world.engine().GetModule<UIModule>()->drawLists();
  ASSERT_EQ(lists.size(), 2u);
  EXPECT_EQ(lists[0].sortingOrder, -3);
  // First, Second and Nested give 3 * 4 = 12 vertices in Bottom's list, with Second starting at
  // index 4.
  ASSERT_EQ(lists[0].vertices.size(), 12u) << "a nested canvas without its own sorting draws along";
  EXPECT_EQ(lists[0].vertices[0].color, engine::Color(0, 1, 0, 1));
  EXPECT_EQ(lists[0].vertices[4].color, engine::Color(0, 0, 1, 1));
  EXPECT_EQ(lists[0].vertices[4].position, Vector2(20, 0));
  EXPECT_EQ(lists[1].sortingOrder, 7);

  // With its own sorting the nested canvas leaves Bottom's list, which falls from 12 vertices to
  // 8, and becomes a third list at the end because 100 is above 7.
  nested->GetComponent<engine::Canvas>()->overrideSorting(true);
  nested->GetComponent<engine::Canvas>()->sortingOrder(100);
  world.Step();
  ASSERT_EQ(lists.size(), 3u);
  EXPECT_EQ(lists[2].sortingOrder, 100);
  EXPECT_EQ(lists[0].vertices.size(), 8u);
}

TEST(UIDrawList, NineSliceKeepsTheCornersAndStretchesTheMiddle) {
  engine::testing::World world;
  Image* image = nullptr;
  world.LoadScene("Ui", [&](engine::Scene&) {
    GameObject* canvas = NewCanvas("Canvas");
    image = NewElement("Panel", canvas, 100, 100, 300, 200)->AddComponent<Image>();
    // A 64 x 64 sprite with 16-pixel borders.
    auto sprite = engine::Sprite::Create(std::make_shared<engine::Texture2D>(64, 64),
                                         {0, 0, 64, 64}, {0.5f, 0.5f}, 100);
    sprite->border({16, 16, 16, 16});
    image->sprite(sprite);
    image->type(Image::Type::Sliced);
  });
  world.Step();
  const UIDrawList& list = world.engine().GetModule<UIModule>()->drawLists().at(0);
  // Pieces run row by row from the bottom left, so the centre is piece 4 and starts at index 16.
  // Within a piece, index 0 is the bottom-left corner and index 2 the top-right one.
  ASSERT_EQ(list.vertices.size(), 9u * 4u);
  // The bottom-left piece: 16 x 16 pixels showing the sprite's first quarter.
  EXPECT_EQ(list.vertices[0].position, Vector2(100, 100));
  EXPECT_EQ(list.vertices[2].position, Vector2(116, 116));
  // The border is 16 of the sprite's 64 pixels, which is 0.25 in texture coordinates.
  EXPECT_EQ(list.vertices[2].uv, Vector2(0.25f, 0.25f));
  // The centre piece stretches over everything between the borders.
  EXPECT_EQ(list.vertices[16].position, Vector2(116, 116));
  // The panel ends at (400, 300), and taking off the 16-pixel borders gives (384, 284).
  EXPECT_EQ(list.vertices[18].position, Vector2(384, 284));

  // Only the centre piece goes away, leaving the eight border pieces.
  image->fillCenter(false);
  world.Step();
  EXPECT_EQ(world.engine().GetModule<UIModule>()->drawLists().at(0).vertices.size(), 8u * 4u);
}

TEST(UIDrawList, ButtonTintMultipliesTheImageColour) {
  engine::testing::World world;
  engine::Button* b = nullptr;
  world.LoadScene("Ui", [&](engine::Scene&) {
    GameObject* canvas = NewCanvas("Canvas");
    b = NewButton("B", canvas, 100, 100, 50, 50, nullptr);
    b->GetComponent<Image>()->color({1, 0.5f, 0, 1});
    b->interactable(false);
  });
  // Enough frames for the tint to finish fading to its disabled colour; an earlier read would
  // catch a value in between.
  world.Step(12);
  const UIDrawList& list = world.engine().GetModule<UIModule>()->drawLists().at(0);
  ASSERT_EQ(list.vertices.size(), 4u);
  engine::Color c = list.vertices[0].color;
  // The disabled tint is about 0.7843 in each colour channel and 0.502 in alpha. Green shows the
  // product: 0.5 * 0.7843 = 0.3922.
  EXPECT_NEAR(c.r, 0.7843f, 1e-3f);
  EXPECT_NEAR(c.g, 0.3922f, 1e-3f);
  EXPECT_NEAR(c.a, 0.502f, 1e-3f);
}

TEST(RectMask2D, ClipsDrawingAndPointersToTheMaskRectangle) {
  engine::testing::World world;
  int clicks = 0;
  world.LoadScene("Ui", [&](engine::Scene&) {
    NewEventSystem();
    GameObject* canvas = NewCanvas("Canvas");
    GameObject* frame = NewElement("Frame", canvas, 100, 100, 200, 100);
    frame->AddComponent<engine::RectMask2D>();
    // Half of the button hangs below the frame.
    NewButton("Cell", frame, 0, -50, 200, 100, &clicks);
  });
  world.Step();
  const UIDrawList& list = world.engine().GetModule<UIModule>()->drawLists().at(0);
  // The frame covers y 100 to 200 and the button y 50 to 150, so only the strip from 100 to 150
  // can be seen and pressed. The tap at y 80 is on the button but below the clip, the one at y 120
  // is inside both.
  ASSERT_EQ(list.commands.size(), 1u);
  EXPECT_EQ(list.commands[0].clip, engine::Rect(100, 100, 200, 100));
  Tap(world, {150, 80});  // on the button, outside the frame
  EXPECT_EQ(clicks, 0);
  Tap(world, {150, 120});
  EXPECT_EQ(clicks, 1);
}

/*
 * Tests the path from screen insets to the place where an element is drawn and tapped. Insets
 * enter through the world's options or Screen::SetSafeInsets, Screen turns them into a rectangle
 * in pixels, and the SafeArea component places its element by that rectangle instead of the full
 * screen. The layout tests build a canvas, run a frame with Step and then compare corners in
 * pixels; the step must come first, since new insets or anchors are checked only after a frame.
 * The last test adds shrinking and sends a tap to the spot where a button ends up.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "engine/render/Screen.h"
#include "engine/ui/CanvasScaler.h"
#include "engine/ui/SafeArea.h"
#include "tests/engine/ui/UiFixture.h"

using engine::Rect;
using engine::RectTransform;
using engine::SafeArea;
using engine::Screen;
using engine::Vector2;
using engine::Vector3;
using namespace uitest;

namespace {

using Insets = engine::testing::World::Options::Insets;

// The insets are given as left, top, right, bottom in screen pixels, not canvas units.
engine::testing::World::Options WithInsets(Insets in, int w = 1280, int h = 720) {
  engine::testing::World::Options o;
  o.screenWidth = w;
  o.screenHeight = h;
  o.safeInsets = in;
  return o;
}

// Screen-pixel bottom-left and top-right of an element.
std::pair<Vector2, Vector2> Corners(GameObject* go) {
  Vector3 c[4];
  go->GetComponent<RectTransform>()->GetWorldCorners(c);
  return {Vector2(c[0]), Vector2(c[2])};
}

// An element anchored (and pivoted) at `anchor` of its parent, offset by pos.
GameObject* Anchored(const std::string& name, GameObject* parent, Vector2 anchor, Vector2 size,
                     Vector2 pos) {
  // With both anchors at one point, the size given here is the element's real size. As the pivot
  // is the same point, a zero offset puts the element's own corner or edge on its parent's.
  GameObject* go = NewElement(name, parent, 0, 0, size.x, size.y);
  auto* rt = go->GetComponent<RectTransform>();
  rt->anchorMin(anchor);
  rt->anchorMax(anchor);
  rt->pivot(anchor);
  rt->anchoredPosition(pos);
  return go;
}

}  // namespace

TEST(Screen, SafeAreaIsTheScreenLessItsInsetsAndNeverEmpty) {
  struct Case {
    const char* name;
    float l, t, r, b;
    Rect expected;  // on a 1280 x 720 screen
  };
  const float nan = std::numeric_limits<float>::quiet_NaN();
  const float inf = std::numeric_limits<float>::infinity();
  // Origin is bottom-left, so the bottom inset raises y: 132 left and right with 63 below give x
  // 132, y 63, width 1280 - 264 = 1016 and height 720 - 63 = 657. When insets take more than there
  // is, the size stops at one: 1000 on both sides keeps x at 1000 with width 1.
  const Case cases[] = {
      {"no insets: the whole screen", 0, 0, 0, 0, {0, 0, 1280, 720}},
      {"a notch on the left and a home bar below", 132, 0, 132, 63, {132, 63, 1016, 657}},
      {"negative and NaN insets count as none", -5, nan, -1, 0, {0, 0, 1280, 720}},
      {"insets wider than the screen leave a pixel", 1000, 0, 1000, 0, {1000, 0, 1, 720}},
      {"an infinite inset leaves a pixel", 0, inf, 0, 0, {0, 0, 1280, 1}},
  };
  engine::testing::World world;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // All four insets are set each time, so no case inherits a value from the one before and one
    // world serves them all.
    Screen::SetSafeInsets(c.l, c.t, c.r, c.b);
    EXPECT_EQ(Screen::safeArea(), c.expected);
  }
}

TEST(SafeArea, AnchorsAreReadInTheSafePartOfTheScreen) {
  struct Case {
    const char* name;
    // For the bottom middle, the safe part runs from 80 to 1220 with its centre at 650, ten right
    // of the screen's 640, which is half of 80 - 60. Half the element's width, 48, comes off that.
    Vector2 anchor;
    Vector2 min;  // expected bottom-left of a 96 x 96 element offset 20 inwards
  };
  // Insets: 80 left, 10 top, 60 right, 30 bottom on 1280 x 720.
  const Case cases[] = {
      {"top-left corner (home)", {0, 1}, {80 + 20, 720 - 10 - 20 - 96}},
      {"bottom-right corner (done)", {1, 0}, {1280 - 60 - 20 - 96, 30 + 20}},
      {"bottom middle (palette) moves by half the difference", {0.5f, 0}, {650 - 48, 50}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    engine::testing::World world(WithInsets({80, 10, 60, 30}));
    GameObject* el = nullptr;
    world.LoadScene("Ui", [&](engine::Scene&) {
      GameObject* canvas = NewCanvas("Canvas");
      // The offset points into the screen from the anchored edge: positive from the left or
      // bottom, negative from the right or top, and zero across for the middle anchor.
      Vector2 inwards((c.anchor.x == 0   ? 20
                       : c.anchor.x == 1 ? -20
                                         : 0),
                      c.anchor.y == 0 ? 20 : -20);
      el = Anchored("Element", canvas, c.anchor, {96, 96}, inwards);
      el->AddComponent<SafeArea>();
    });
    world.Step();
    EXPECT_EQ(Corners(el).first, c.min);
  }
}

TEST(SafeArea, FollowsTheInsetsAndTheScaledCanvasAndKeepsAnchorsSetFromCode) {
  engine::testing::World world;
  GameObject* canvas = nullptr;
  GameObject* home = nullptr;
  GameObject* backdrop = nullptr;
  world.LoadScene("Ui", [&](engine::Scene&) {
    canvas = NewCanvas("Canvas");
    // Two pixels a canvas unit: insets in pixels are half as many units.
    auto* scaler = canvas->AddComponent<engine::CanvasScaler>();
    scaler->scaleFactor = 2;
    // At two pixels a unit, the 40-unit square is 80 pixels wide and the 10-unit offset is 20
    // pixels.
    home = Anchored("Home", canvas, {0, 1}, {40, 40}, {10, -10});
    home->AddComponent<SafeArea>();
    // Without the component a full-screen backdrop stays full screen.
    backdrop = NewElement("Backdrop", canvas, 0, 0, 0, 0);
    // Anchors from corner to corner with a zero size make the element exactly as large as the
    // canvas.
    backdrop->GetComponent<RectTransform>()->anchorMax({1, 1});
  });
  world.Step();
  EXPECT_EQ(Corners(home).first, Vector2(20, 720 - 20 - 80));

  // Turned so the notch is on the left: the next frame has the new insets.
  Screen::SetSafeInsets(88, 0, 0, 42);
  world.Step();
  // Only x moves, from 20 to 108. The element hangs from the top edge, so the 42 pixels at the
  // bottom do not change its y.
  EXPECT_EQ(Corners(home).first, Vector2(88 + 20, 720 - 20 - 80));
  EXPECT_EQ(Corners(backdrop).first, Vector2(0, 0));
  EXPECT_EQ(Corners(backdrop).second, Vector2(1280, 720));

  // Anchors set from code are the new authored ones, read in the safe part.
  auto* rt = home->GetComponent<RectTransform>();
  // The pivot stays at the top left, so the element now begins at the right edge and extends off
  // the screen: 1280 + 20 = 1300. With 100 pixels taken on the right later, it begins at 1200.
  rt->anchorMin({1, 1});
  rt->anchorMax({1, 1});
  world.Step();
  EXPECT_EQ(Corners(home).first.x, 1280 + 20);
  Screen::SetSafeInsets(0, 0, 100, 0);
  world.Step();
  EXPECT_EQ(Corners(home).first.x, 1280 - 100 + 20);
}

TEST(SafeArea, ShrinkToFitLeavesRoomForTheNeighbourAndItsButtonsStillTap) {
  struct Case {
    const char* name;
    int width, height;
    Insets insets;
    bool shrinks;
  };
  // The canvas is 720 units high in each case, so the shape decides the width. At 1024 x 768 it is
  // 960 units: the row would span 35 to 805 and the done button starts at 804, so they collide. At
  // 1280 units the row ends at 965 and the button starts at 1124.
  const Case cases[] = {
      {"16:9, room to spare", 1280, 720, {}, false},
      {"4:3 tablet", 1024, 768, {}, true},
      {"phone with a notch and a home bar: inside, no need to shrink",
       1688,
       780,
       {94, 0, 94, 42},
       false},
      {"4:3 tablet with a home bar", 2048, 1536, {0, 0, 0, 40}, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    engine::testing::World world(WithInsets(c.insets, c.width, c.height));
    GameObject* palette = nullptr;
    GameObject* done = nullptr;
    GameObject* last = nullptr;
    int clicks = 0;
    world.LoadScene("Ui", [&](engine::Scene&) {
      NewEventSystem();
      GameObject* canvas = NewCanvas("Canvas");
      auto* scaler = canvas->AddComponent<engine::CanvasScaler>();
      scaler->uiScaleMode = engine::CanvasScaler::ScaleMode::ScaleWithScreenSize;
      scaler->referenceResolution = {1280, 720};
      scaler->matchWidthOrHeight = 1;
      // The game's paint row: eight 84-unit blobs 14 apart, left of centre,
      // and a 128-unit done button in the bottom-right corner.
      palette = Anchored("Palette", canvas, {0.5f, 0}, {770, 84}, {-60, 24});
      palette->GetComponent<RectTransform>()->pivot({0.5f, 0});
      auto* safe = palette->AddComponent<SafeArea>();
      safe->shrinkToFit = true;
      safe->padding.left = 20;
      // The button's margin of 28, its width of 128 and a gap of 20 make 176 units that the row
      // must leave free on the right.
      safe->padding.right = 28 + 128 + 20;
      // Eight blobs of 84 and seven gaps of 14 fill the 770 units exactly; the last starts at 686.
      // Only that one counts clicks, so a tap landing on a neighbour is not mistaken for a hit.
      for (int i = 0; i < 8; ++i)
        last = NewButton("Blob", palette, i * 98.0f, 0, 84, 84, i == 7 ? &clicks : nullptr)
                   ->gameObject();
      done = Anchored("Done", canvas, {1, 0}, {128, 128}, {-28, 20});
      done->AddComponent<SafeArea>();
    });
    world.Step();
    auto [pmin, pmax] = Corners(palette);
    auto [dmin, dmax] = Corners(done);
    const Rect safe = Screen::safeArea();
    EXPECT_LT(pmax.x, dmin.x) << "the palette runs into the done button";
    EXPECT_GE(pmin.x, safe.xMin());
    EXPECT_LE(dmax.x, safe.xMax());
    EXPECT_GE(std::min(pmin.y, dmin.y), safe.yMin());
    const float scale = palette->transform()->localScale().x;
    if (c.shrinks) {
      EXPECT_LT(scale, 1.0f);
      // The lower bound catches a row that shrinks far more than the small overlap calls for.
      EXPECT_GT(scale, 0.7f);
    } else {
      EXPECT_EQ(scale, 1.0f);
    }
    // The corners are read after the shrinking, so the tap goes to the middle of the blob as
    // drawn. If hit testing ignored the scale, the tap could miss.
    auto [bmin, bmax] = Corners(last);
    Tap(world, (bmin + bmax) * 0.5f);
    EXPECT_EQ(clicks, 1) << "the last blob, where it is drawn, takes the tap";
  }
}

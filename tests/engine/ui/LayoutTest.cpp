/*
 * Checks where UI elements end up: rectangles placed by anchors, canvas scaling to the screen
 * size, and children stacked by a vertical layout group. Each scene is built inside LoadScene and
 * laid out by Step(), after which the tests compare world corners, which are screen pixels under
 * these canvases. Changes made after a frame need another Step() before the corners of dependent
 * elements are read. The tables give expected positions worked out by hand from the parent's
 * rectangle.
 */
#include <gtest/gtest.h>

#include "engine/render/RenderModule.h"
#include "engine/ui/CanvasScaler.h"
#include "engine/ui/VerticalLayoutGroup.h"
#include "tests/engine/ui/UiFixture.h"

using engine::CanvasScaler;
using engine::RectTransform;
using engine::TextAnchor;
using engine::Vector2;
using engine::Vector3;
using engine::VerticalLayoutGroup;
using namespace uitest;

namespace {

// World-space bottom-left and top-right of an element (screen pixels under a canvas).
std::pair<Vector2, Vector2> Corners(GameObject* go) {
  // The corners go round the rectangle from the bottom left, so index 2 is the one opposite index
  // 0 and the two together describe the whole rectangle.
  Vector3 c[4];
  go->GetComponent<RectTransform>()->GetWorldCorners(c);
  return {Vector2(c[0]), Vector2(c[2])};
}

void ExpectNear(Vector2 a, Vector2 b) {
  EXPECT_NEAR(a.x, b.x, 1e-3f);
  EXPECT_NEAR(a.y, b.y, 1e-3f);
}

}  // namespace

// The size is the parent's size times the anchor span, plus sizeDelta; the pivot then lies at the
// anchor point plus anchoredPosition. For "top-right corner" the anchor is (500, 300), the offset
// puts the pivot at (490, 295), and as the pivot is the top-right corner, a 40 x 20 rectangle
// starts at (450, 275).
TEST(RectTransform, AnchorsPivotAndSizeDeltaPlaceTheRectangle) {
  struct Case {
    const char* name;
    Vector2 anchorMin, anchorMax, pivot, anchoredPosition, sizeDelta;
    Vector2 min, max;  // expected, in a 400 x 200 parent at screen (100, 100)
  };
  // In "stretched with margins" sizeDelta is negative: 400 - 20 = 380 by 200 - 10 = 190, centred
  // in the parent, leaves 10 pixels at each side and 5 at top and bottom.
  const Case cases[] = {
      {"centred",
       {0.5f, 0.5f},
       {0.5f, 0.5f},
       {0.5f, 0.5f},
       {0, 0},
       {40, 20},
       {280, 190},
       {320, 210}},
      {"top-right corner", {1, 1}, {1, 1}, {1, 1}, {-10, -5}, {40, 20}, {450, 275}, {490, 295}},
      {"stretched with margins",
       {0, 0},
       {1, 1},
       {0.5f, 0.5f},
       {0, 0},
       {-20, -10},
       {110, 105},
       {490, 295}},
      {"bottom strip", {0, 0}, {1, 0}, {0.5f, 0}, {0, 8}, {0, 30}, {100, 108}, {500, 138}},
      {"pivot moves the point that anchoredPosition places",
       {0, 0},
       {0, 0},
       {1, 0},
       {50, 0},
       {40, 20},
       {110, 100},
       {150, 120}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    engine::testing::World world;
    GameObject* child = nullptr;
    world.LoadScene("Ui", [&](engine::Scene&) {
      GameObject* canvas = NewCanvas("Canvas");
      GameObject* parent = NewElement("Parent", canvas, 100, 100, 400, 200);
      // Made by hand instead of with NewElement, so that each placement value comes from the
      // table.
      child = GameObject::New("Child");
      child->transform()->SetParent(parent->transform(), false);
      auto* rt = child->AddComponent<RectTransform>();
      rt->anchorMin(c.anchorMin);
      rt->anchorMax(c.anchorMax);
      rt->pivot(c.pivot);
      rt->sizeDelta(c.sizeDelta);
      rt->anchoredPosition(c.anchoredPosition);
    });
    world.Step();
    auto [lo, hi] = Corners(child);
    ExpectNear(lo, c.min);
    ExpectNear(hi, c.max);
  }
}

TEST(RectTransform, FollowsItsParentAndHonoursDirectTransformMoves) {
  engine::testing::World world;
  GameObject *parent = nullptr, *child = nullptr;
  world.LoadScene("Ui", [&](engine::Scene&) {
    GameObject* canvas = NewCanvas("Canvas");
    parent = NewElement("Parent", canvas, 0, 0, 200, 200);
    child = NewElement("Child", parent, 0, 0, 10, 10);
    auto* rt = child->GetComponent<RectTransform>();
    // Both anchors on the parent's top-right corner, so the child keeps its size and moves with
    // that corner.
    rt->anchorMin({1, 1});
    rt->anchorMax({1, 1});
  });
  world.Step();
  ExpectNear(Corners(child).first, {200, 200});
  parent->GetComponent<RectTransform>()->sizeDelta({300, 100});
  world.Step();
  ExpectNear(Corners(child).first, {300, 100});  // anchored to the parent's top-right

  // Moving the Transform itself (a tween does) moves the anchored position along.
  child->transform()->position({250, 50, 0});
  // The anchor lies at (300, 100), so a position of (250, 50) is an offset of (-50, -50). It is
  // read before the next frame, so the move has to be taken over at once.
  EXPECT_EQ(child->GetComponent<RectTransform>()->anchoredPosition(), Vector2(-50, -50));
  // Layout runs again here and must keep the moved position instead of putting the child back on
  // the anchor.
  world.Step();
  ExpectNear(Corners(child).first, {250, 50});
}

// The scale is the width ratio to the power 1 - match times the height ratio to the power match. A
// 1600 x 600 screen against 800 x 600 has ratios 2 and 1, so match 0.5 gives the square root of 2,
// and when both ratios are equal match makes no difference.
TEST(CanvasScaler, MatchBlendsWidthAndHeightRatios) {
  struct Case {
    Vector2 screen;
    float match;
    float scale;
  };
  const Case cases[] = {
      {{1600, 1200}, 0, 2},           // width ratio 2
      {{1600, 600}, 1, 1},            // height ratio 1
      {{1600, 600}, 0.5f, 1.41421f},  // geometric mean of 2 and 1
      {{800, 600}, 0.3f, 1},
  };
  for (const Case& c : cases) {
    engine::testing::World world;
    GameObject* canvas = nullptr;
    world.LoadScene("Ui", [&](engine::Scene&) {
      canvas = NewCanvas("Canvas");
      auto* s = canvas->AddComponent<CanvasScaler>();
      s->uiScaleMode = CanvasScaler::ScaleMode::ScaleWithScreenSize;
      s->referenceResolution = {800, 600};
      s->matchWidthOrHeight = c.match;
    });
    // Done before the first frame, so the canvas is laid out for this screen size from the start.
    world.engine().GetModule<engine::RenderModule>()->Resize(int(c.screen.x), int(c.screen.y));
    world.Step();
    auto* cv = canvas->GetComponent<engine::Canvas>();
    EXPECT_NEAR(cv->scaleFactor(), c.scale, 1e-4f);
    // The canvas rectangle covers the screen exactly, in canvas units.
    engine::Rect r = canvas->GetComponent<RectTransform>()->rect();
    // Canvas units times scale must give pixels again: at scale 1.41421 the rectangle is about
    // 1131.4 wide, which makes 1600.
    EXPECT_NEAR(r.width * cv->scaleFactor(), c.screen.x, 1e-2f);
    EXPECT_NEAR(r.height * cv->scaleFactor(), c.screen.y, 1e-2f);
    ExpectNear(Corners(canvas).first, {0, 0});
    ExpectNear(Corners(canvas).second, c.screen);
  }
}

TEST(CanvasScaler, BadReferenceResolutionKeepsScaleOne) {
  CanvasScaler s;
  s.uiScaleMode = CanvasScaler::ScaleMode::ScaleWithScreenSize;
  // The width ratio would divide by zero here, so the scaler has to fall back to 1 instead of
  // passing infinity on to the layout. The factor is computed directly, with no scene or canvas.
  s.referenceResolution = {0, 600};
  EXPECT_EQ(s.ComputeScaleFactor({1280, 720}), 1.0f);
}

// Children are stacked from the top down in hierarchy order. The alignment moves the block as a
// whole vertically, but places each child by its own width horizontally.
TEST(VerticalLayoutGroup, PlacesChildrenInsidePaddingSpacingApart) {
  struct Case {
    TextAnchor alignment;
    // Expected bottom-left corners of the three children (heights 40, 60, 20; widths 100, 50, 80).
    Vector2 a, b, c;
  };
  // Parent 300 x 200 at (100, 100); padding left 10, right 20, top 15, bottom 5; spacing 4.
  // Block height 40 + 60 + 20 + 2 * 4 = 128; inner 270 x 180.
  const Case cases[] = {
      {TextAnchor::UpperLeft, {110, 245}, {110, 181}, {110, 157}},
      {TextAnchor::MiddleCenter, {195, 219}, {220, 155}, {205, 131}},
      {TextAnchor::LowerRight, {280, 193}, {330, 129}, {300, 105}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(static_cast<int>(c.alignment));
    engine::testing::World world;
    std::vector<GameObject*> kids;
    world.LoadScene("Ui", [&](engine::Scene&) {
      GameObject* canvas = NewCanvas("Canvas");
      GameObject* list = NewElement("List", canvas, 100, 100, 300, 200);
      auto* v = list->AddComponent<VerticalLayoutGroup>();
      v->padding = {10, 20, 15, 5};
      v->spacing = 4;
      v->childAlignment = c.alignment;
      kids.push_back(NewElement("A", list, 0, 0, 100, 40));
      // Counting its height of 500 would push the block far beyond the inner 180 and shift each
      // expected position.
      NewElement("Hidden", list, 0, 0, 100, 500)->SetActive(false);  // takes no place
      kids.push_back(NewElement("B", list, 0, 0, 50, 60));
      kids.push_back(NewElement("C", list, 0, 0, 80, 20));
    });
    world.Step();
    // For MiddleCenter the 180 - 128 = 52 spare pixels are halved, so the block starts 26 below
    // the inner top of 285, at 259. A's bottom is then 259 - 40 = 219, B's 219 - 4 - 60 = 155 and
    // C's 155 - 4 - 20 = 131. A is centred on x 245, which puts its left edge at 195.
    ExpectNear(Corners(kids[0]).first, c.a);
    ExpectNear(Corners(kids[1]).first, c.b);
    ExpectNear(Corners(kids[2]).first, c.c);
  }
}

TEST(VerticalLayoutGroup, ControlledWidthFillsTheInnerWidth) {
  engine::testing::World world;
  GameObject* kid = nullptr;
  world.LoadScene("Ui", [&](engine::Scene&) {
    GameObject* canvas = NewCanvas("Canvas");
    GameObject* list = NewElement("List", canvas, 0, 0, 300, 200);
    auto* v = list->AddComponent<VerticalLayoutGroup>();
    v->padding = {10, 20, 0, 0};
    // The group now sets the width itself: 300 less the padding of 10 and 20 gives 270, and the
    // child's own width of 5 is ignored.
    v->childControlWidth = true;
    kid = NewElement("A", list, 0, 0, 5, 40);
  });
  world.Step();
  EXPECT_FLOAT_EQ(kid->GetComponent<RectTransform>()->rect().width, 270);
}

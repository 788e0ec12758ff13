/*
 * Checks the height that VerticalLayoutExpand gives a list, and when it works that height out
 * again. Each test builds a list in a fresh World, steps some frames so the component can act,
 * then reads sizeDelta. The frame counts matter, because the resize happens during a step and not
 * at the moment of the change.
 */
#include "src/input/VerticalLayoutExpand.h"

#include <gtest/gtest.h>

#include <vector>

#include "engine/testing/World.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/VerticalLayoutGroup.h"
#include "tests/engine/ui/UiFixture.h"

using Corvale::Tools::VerticalLayoutExpand;
using engine::GameObject;
using engine::RectTransform;
using engine::Vector2;
using engine::testing::World;

namespace {

// Plain pointers into the scene, so a List must not be used after its World is gone.
struct List {
  GameObject* go = nullptr;
  RectTransform* rect = nullptr;
  VerticalLayoutExpand* expand = nullptr;
};

/// A list with margins top 10 and bottom 5, spacing 2, and children of the given heights.
List MakeList(World& world, const std::vector<float>& heights) {
  List l;
  world.LoadScene("Promo", [&](engine::Scene&) {
    GameObject* canvas = uitest::NewCanvas("Canvas");
    l.go = uitest::NewElement("List", canvas, 0, 0, 300, 50);
    l.rect = RectTransform::Of(l.go);
    auto* group = l.go->AddComponent<engine::VerticalLayoutGroup>();
    group->padding.top = 10;
    group->padding.bottom = 5;
    group->spacing = 2;
    for (float h : heights) uitest::NewElement("Cell", l.go, 0, 0, 100, h);
    l.expand = l.go->AddComponent<VerticalLayoutExpand>();
  });
  return l;
}

}  // namespace

TEST(VerticalLayoutExpand, SizesToMarginsSpacingAndChildrenCutToAWholeNumber) {
  World world;
  List l = MakeList(world, {40, 40.5f, 40});
  world.Step(3);
  // Margins 15, two gaps of 2 and children of 120.5 make 139.5; rounding to nearest would give
  // 140. The width of 300 is overwritten with 0.
  EXPECT_EQ(l.rect->sizeDelta(), Vector2(0, 139));
}

TEST(VerticalLayoutExpand, NoChildGivesZeroWithoutTheMargins) {
  World world;
  List l = MakeList(world, {});
  world.Step(3);
  // The margins alone would give 15, so an empty list is a case of its own.
  EXPECT_EQ(l.rect->sizeDelta(), Vector2(0, 0));
}

TEST(VerticalLayoutExpand, ResizesOnChildCountChangesOnly) {
  World world;
  List l = MakeList(world, {40});
  world.Step(3);
  ASSERT_EQ(l.rect->sizeDelta().y, 55);
  // A resize here would give 15 + 80 = 95.
  RectTransform::Of(l.go->transform()->GetChild(0))->sizeDelta({100, 80});
  world.Step(3);
  EXPECT_EQ(l.rect->sizeDelta().y, 55) << "a height change alone must not resize";
  // The count goes from 1 to 2, and the new sum also picks up the height of 80 that was ignored
  // before.
  GameObject* cell = uitest::NewElement("Cell", l.go, 0, 0, 100, 20);
  (void)cell;
  world.Step(2);
  EXPECT_EQ(l.rect->sizeDelta().y, 117);  // 15 + 2 + 80 + 20
}

TEST(VerticalLayoutExpand, ReEnablingResizesAgainOneFrameLater) {
  World world;
  List l = MakeList(world, {40});
  world.Step(3);
  // A height the layout cannot produce from one cell of 40, so a resize cannot go unnoticed.
  l.rect->sizeDelta({0, 999});
  l.expand->enabled(false);
  world.Step(2);
  EXPECT_EQ(l.rect->sizeDelta().y, 999);
  l.expand->enabled(true);
  l.expand->enabled(false);
  l.expand->enabled(true);  // one watcher even after a flip in one frame
  EXPECT_EQ(l.rect->sizeDelta().y, 999) << "the first check waits one frame";
  world.Step();
  EXPECT_EQ(l.rect->sizeDelta().y, 55);
}

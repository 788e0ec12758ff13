/*
 * Checks how a menu object answers touches: it floods with a palette colour, queues at most one
 * more fill, and follows one press at a time. LoadMenu builds the scene and steps it once, after
 * which the tests tap the screen's centre and read the result from the renderer's property block.
 * One-colour palettes make the random choice predictable wherever an exact colour is compared.
 */
#include "src/game/colouring/ObjectMenu.h"

#include <gtest/gtest.h>

#include "engine/physics/MeshCollider.h"
#include "src/game/colouring/ColorsMenu.h"
#include "tests/src/game/colouring/ColouringFixture.h"

using namespace colourtest;
using Corvale::Fablewick::ColorsMenu;
using Corvale::Fablewick::ObjectMenu;

namespace {

/// A menu object (a quad at the screen's centre) over a menu palette of colours.
struct MenuScene {
  ObjectMenu* object = nullptr;
  engine::Renderer* renderer = nullptr;
  ColorsMenu* palette = nullptr;
};

MenuScene LoadMenu(World& world, std::vector<Color> colours, bool touchable = true,
                   const std::function<void(GameObject*)>& extra = {}) {
  MenuScene s;
  world.LoadScene("Menu", [&](engine::Scene&) {
    MakeCamera();
    MakeManager();
    s.palette = GameObject::New("Menu Palette")->AddComponent<ColorsMenu>();
    s.palette->colors = std::move(colours);
    engine::MeshRenderer* r = MakeRenderer("Menu Object", {0, 0, 0});
    r->gameObject()->AddComponent<engine::BoxCollider>();
    // Runs before ObjectMenu is added, so any children and colliders made here are already in
    // place when it gathers its own.
    if (extra) extra(r->gameObject());
    s.object = r->gameObject()->AddComponent<ObjectMenu>();
    s.object->isTouchable = touchable;
    s.object->time = 0.5f;
    s.renderer = r;
  });
  world.Step();
  return s;
}

Color Drawn(const MenuScene& s) {
  return Block(s.renderer).GetColor("_Color");
}

// Counts fills by watching _Fill, which rises during a fill and drops when another begins:
// readings of 0.4, 0.9 and 0.1 make two. The fill already running counts as the first, and the
// limit of 300 steps keeps a fill that never ends from hanging the test.
int FillsUntilSettled(World& world, const MenuScene& s) {
  int fills = s.object->Running() ? 1 : 0;
  float previous = Block(s.renderer).GetFloat("_Fill");
  for (int i = 0; i < 300 && s.object->Running(); ++i) {
    world.Step();
    const float now = Block(s.renderer).GetFloat("_Fill");
    if (now < previous) ++fills;  // a queued fill started again from the beginning
    previous = now;
  }
  return fills;
}

}  // namespace

TEST(ObjectMenu, StartsInAMenuColourAndAnUntouchableOneNeverReacts) {
  World world;
  MenuScene s = LoadMenu(world, {kBlue}, false);
  EXPECT_TRUE(Near(Drawn(s), kBlue)) << "a random menu colour from the start";
  EXPECT_TRUE(s.object->Colliders().empty());
  Tap(world, kCentre);
  EXPECT_FALSE(s.object->Running());
  EXPECT_FALSE(world.LogContains("HIT : Menu Object"));
}

TEST(ObjectMenu, ATouchFloodsItWithTheOnlyColourOfAOneColourPalette) {
  World world;
  MenuScene s = LoadMenu(world, {kGreen});
  // In the second round the object is already green, and a touch must still start a full fill in
  // the same colour.
  for (int round = 0; round < 2; ++round) {
    Tap(world, kCentre);
    ASSERT_TRUE(s.object->Running()) << "round " << round;
    EXPECT_TRUE(Near(Block(s.renderer).GetColor("_FillColor"), kGreen));
    EXPECT_TRUE(Near(Block(s.renderer).GetColor("_FinalColor"), kGreen));
    EXPECT_EQ(FillsUntilSettled(world, s), 1);
    EXPECT_TRUE(Near(Drawn(s), kGreen));
  }
  EXPECT_EQ(world.LogCount("HIT : Menu Object"), 2);
}

TEST(ObjectMenu, TwoTouchesDuringAFillQueueExactlyOneMoreFill) {
  World world;
  MenuScene s = LoadMenu(world, {kRed, kBlue, kYellow});
  Tap(world, kCentre);
  // The second tap asks the running fill to hurry and queues another. The third finds one already
  // queued, so the total is two fills and not three.
  Tap(world, kCentre + Vector2(40, 0));
  EXPECT_TRUE(s.object->FastForward());
  Tap(world, kCentre - Vector2(40, 0));
  EXPECT_EQ(FillsUntilSettled(world, s), 2);
  // Any of the three colours may have been drawn, so the result is compared with the object's own
  // record of its colour.
  EXPECT_TRUE(Near(Drawn(s), s.object->Actual())) << "settles on the queued fill's colour";
}

TEST(ObjectMenu, ACancelFreesItForTheNextPress) {
  World world;
  MenuScene s = LoadMenu(world, {kRed});
  world.TouchDown(0, kCentre);
  world.Step();
  // A cancelled press must start no fill and must also clear the stored finger; -1 means that none
  // is held. If the old finger stayed there, the next tap would be ignored.
  world.TouchCancel(0, kCentre);
  world.Step(2);
  EXPECT_FALSE(s.object->Running());
  EXPECT_EQ(s.object->IdInterraction(), -1);
  Tap(world, kCentre);
  EXPECT_TRUE(s.object->Running());
}

TEST(ObjectMenu, LiftingASecondFingerFirstDropsThePressOfTheFirst) {
  World world;
  MenuScene s = LoadMenu(world, {kRed});
  world.TouchDown(0, kCentre);
  world.Step();
  world.TouchDown(1, kCentre + Vector2(30, 0));
  world.Step();
  // Finger 0 is still down, but lifting finger 1 clears the press, so lifting finger 0 later has
  // nothing left to complete.
  world.TouchUp(1, kCentre + Vector2(30, 0));
  world.Step();
  EXPECT_EQ(s.object->IdInterraction(), -1);
  world.TouchUp(0, kCentre);
  world.Step(2);
  EXPECT_FALSE(s.object->Running()) << "the first finger's press was dropped";
  Tap(world, kCentre);
  EXPECT_TRUE(s.object->Running()) << "and the object is free again";
}

TEST(ObjectMenu, ADisabledMeshColliderStillCountsForTouches) {
  World world;
  engine::MeshCollider* spare = nullptr;
  MenuScene s = LoadMenu(world, {kRed}, true, [&](GameObject* go) {
    GameObject* child = GameObject::New("Spare");
    child->transform()->SetParent(go->transform(), false);
    spare = child->AddComponent<engine::MeshCollider>();
    spare->enabled(false);
  });
  bool found = false;
  for (const auto& c : s.object->Colliders()) found = found || c.get() == spare;
  EXPECT_TRUE(found);
  // The authored box gave way to a mesh collider of the quad.
  EXPECT_FALSE(s.object->gameObject()->GetComponent<engine::BoxCollider>()->enabled());
}

TEST(ObjectMenu, UnfoldTakesANewColourAtOnce) {
  World world;
  MenuScene s = LoadMenu(world, {kRed});
  // The palette is replaced after loading and the colour is checked without a step, so Unfold must
  // read the list afresh and draw the result immediately.
  s.palette->colors = {kYellow};
  s.object->Unfold();
  EXPECT_TRUE(Near(Drawn(s), kYellow));
}

/*
 * Tests a button that reports when a hold starts and ends, besides the ordinary click. Touches are
 * fed in frame by frame, with (150, 150) on the button and (600, 600) off it, and the listeners
 * count what arrives. Starts and ends do not pair up: leaving the button and lifting the finger
 * each report an end.
 */
#include "src/input/ButtonRepeatable.h"

#include <gtest/gtest.h>

#include "engine/testing/World.h"
#include "engine/ui/Image.h"
#include "tests/engine/ui/UiFixture.h"

using Corvale::Tools::ButtonRepeatable;
using engine::GameObject;
using engine::Vector2;
using engine::testing::World;

namespace {

struct Counts {
  int down = 0, up = 0, clicks = 0;
};

// The listeners capture n by reference, so the caller's Counts has to outlive any event the button
// sends.
ButtonRepeatable* MakeButton(World& world, Counts& n, bool hoverIsPress) {
  ButtonRepeatable* button = nullptr;
  world.LoadScene("Menu", [&](engine::Scene&) {
    uitest::NewEventSystem();
    GameObject* canvas = uitest::NewCanvas("Canvas");
    GameObject* go = uitest::NewElement("Hold", canvas, 100, 100, 200, 100);
    go->AddComponent<engine::Image>();
    button = go->AddComponent<ButtonRepeatable>();
    button->hoverIsPress(hoverIsPress);
    button->onPointerDown.AddListener([&n] { ++n.down; });
    button->onPointerUp.AddListener([&n] { ++n.up; });
    button->onClick.AddListener([&n] { ++n.clicks; });
  });
  world.Step();
  return button;
}

}  // namespace

TEST(ButtonRepeatable, PressAndReleaseOnTheButtonReportBothAndStillClick) {
  World world;
  Counts n;
  MakeButton(world, n, false);
  world.TouchDown(0, {150, 150});
  world.Step();
  EXPECT_EQ(n.down, 1);
  EXPECT_EQ(n.up, 0);
  world.TouchUp(0, {150, 150});
  world.Step();
  // Lifting the finger also exits the button: both end the hold, once each.
  EXPECT_EQ(n.up, 2);
  EXPECT_EQ(n.down, 1);
  EXPECT_EQ(n.clicks, 1);
}

TEST(ButtonRepeatable, LeavingTheButtonEndsTheHoldAndTheLaterReleaseEndsItAgain) {
  World world;
  Counts n;
  MakeButton(world, n, false);
  world.TouchDown(0, {150, 150});
  world.Step();
  world.TouchMove(0, {600, 600});
  world.Step();
  EXPECT_EQ(n.down, 1);
  EXPECT_EQ(n.up, 1);
  world.TouchUp(0, {600, 600});
  world.Step();
  EXPECT_EQ(n.up, 2);
  EXPECT_EQ(n.clicks, 0);
}

TEST(ButtonRepeatable, HoverIsPressStartsAHoldWhenAFingerSlidesOn) {
  for (bool hover : {false, true}) {
    World world;
    Counts n;
    MakeButton(world, n, hover);
    world.TouchDown(0, {600, 600});
    world.Step();
    world.TouchMove(0, {150, 150});
    world.Step();
    EXPECT_EQ(n.down, hover ? 1 : 0) << "hoverIsPress " << hover;
    world.TouchMove(0, {600, 600});
    world.Step();
    // With hoverIsPress false no hold was started, yet leaving still reports an end, so up reaches
    // 1 while down is 0. A listener has to cope with an end that had no start.
    EXPECT_EQ(n.up, 1) << "leaving always ends a hold, hoverIsPress " << hover;
  }
}

/*
 * Feeds simulated touch, mouse and key events to a test world and checks what Input reports frame
 * by frame. Events wait until the next Step, so each check describes the frame just stepped. The
 * last test looks up key names without a world.
 */
#include <gtest/gtest.h>

#include "engine/core/Input.h"
#include "engine/testing/World.h"

using engine::Input;
using engine::KeyCode;
using engine::TouchPhase;

TEST(Input, TouchPhasesFollowTheFinger) {
  engine::testing::World world;
  world.LoadScene("Input", nullptr);
  // Finger id 3 sits at touch index 0: the id and the index are separate numbers.
  world.TouchDown(3, {10, 20});
  world.Step();
  ASSERT_EQ(Input::touchCount(), 1);
  EXPECT_EQ(Input::GetTouch(0).fingerId, 3);
  EXPECT_EQ(Input::GetTouch(0).phase, TouchPhase::Began);
  world.Step();
  // No event came in for this frame, so the finger rests.
  EXPECT_EQ(Input::GetTouch(0).phase, TouchPhase::Stationary);
  world.TouchMove(3, {15, 20});
  world.Step();
  EXPECT_EQ(Input::GetTouch(0).phase, TouchPhase::Moved);
  // The move from x 10 to x 15 gives a delta of 5.
  EXPECT_EQ(Input::GetTouch(0).deltaPosition, engine::Vector2(5, 0));
  world.TouchUp(3, {15, 20});
  world.Step();
  EXPECT_EQ(Input::GetTouch(0).phase, TouchPhase::Ended);
  // An ended touch stays readable for one frame, then leaves the list.
  world.Step();
  EXPECT_EQ(Input::touchCount(), 0);
}

TEST(Input, APressAndReleaseInOneFrameAreSeenOverTwoFrames) {
  engine::testing::World world;
  world.LoadScene("Input", nullptr);
  world.MouseDown({5, 5});
  // Both events are queued before a single Step. The release is held back a frame, or the press
  // would never be seen as down.
  world.MouseUp({5, 5});
  world.TouchDown(0, {1, 1});
  world.TouchUp(0, {1, 1});
  world.PressKey(KeyCode::Escape);
  world.Step();
  EXPECT_TRUE(Input::GetMouseButtonDown(0));
  EXPECT_FALSE(Input::GetMouseButtonUp(0));
  EXPECT_EQ(Input::GetTouch(0).phase, TouchPhase::Began);
  EXPECT_TRUE(Input::GetKeyDown(KeyCode::Escape));
  EXPECT_TRUE(Input::GetKeyDown("escape"));
  EXPECT_TRUE(Input::GetButtonDown("Cancel"));
  world.Step();
  EXPECT_TRUE(Input::GetMouseButtonUp(0));
  EXPECT_FALSE(Input::GetMouseButton(0));
  EXPECT_EQ(Input::GetTouch(0).phase, TouchPhase::Ended);
  EXPECT_TRUE(Input::GetKeyUp(KeyCode::Escape));
  EXPECT_FALSE(Input::GetButtonDown("Cancel"));
  EXPECT_EQ(Input::mousePosition(), engine::Vector2(5, 5));
}

TEST(Input, KeyNames) {
  EXPECT_EQ(engine::KeyCodeFromName("Escape"), KeyCode::Escape);
  EXPECT_EQ(engine::KeyCodeFromName("a"), KeyCode::A);
  EXPECT_EQ(engine::KeyCodeFromName("7"), KeyCode::Alpha7);
  EXPECT_EQ(engine::KeyCodeFromName("f12"), KeyCode::F12);
  // An unknown name gives None instead of failing.
  EXPECT_EQ(engine::KeyCodeFromName("nonsense"), KeyCode::None);
}

// Keys asked for by name, as authored behaviours do ("space", "a", "escape").
#include <gtest/gtest.h>

#include "engine/core/Input.h"
#include "engine/testing/World.h"

using engine::Input;
using engine::KeyCode;

TEST(KeyNames, NamedKeysAreDownForOneFrameAndHeldUntilReleased) {
  struct Case {
    const char* name;
    KeyCode key;
  };
  // Each row pairs a lookup name with the key pressed for it. "space" and "Space" share one key,
  // so capitals must not matter there.
  const Case cases[] = {{"space", KeyCode::Space},   {"a", KeyCode::A},
                        {"escape", KeyCode::Escape}, {"Space", KeyCode::Space},
                        {"z", KeyCode::Z},           {"0", KeyCode::Alpha0},
                        {"up", KeyCode::UpArrow},    {"left shift", KeyCode::LeftShift},
                        {"return", KeyCode::Return}, {"f5", KeyCode::F5}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // A fresh world per name keeps held keys and logged errors from reaching the next case.
    engine::testing::World world;
    world.LoadScene("Keys", nullptr);
    world.KeyDown(c.key);
    // The press is queued before the step, so this frame sees the key go down. The next step
    // brings no event, which ends GetKeyDown but leaves GetKey true.
    world.Step();
    EXPECT_TRUE(Input::GetKeyDown(c.name));
    EXPECT_TRUE(Input::GetKey(c.name));
    world.Step();
    EXPECT_FALSE(Input::GetKeyDown(c.name));
    EXPECT_TRUE(Input::GetKey(c.name));
    world.KeyUp(c.key);
    world.Step();
    EXPECT_TRUE(Input::GetKeyUp(c.name));
    EXPECT_FALSE(Input::GetKey(c.name));
    EXPECT_TRUE(world.Errors().empty());
  }
}

TEST(KeyNames, ANameThatIsNoKeyIsNeverPressedAndReportedOnce) {
  engine::testing::World world;
  world.LoadScene("Keys", nullptr);
  world.KeyDown(KeyCode::Space);
  world.Step();
  // Space is held, so matching "spacebar" by its prefix would fail here. Eight lookups over three
  // distinct names must log three errors.
  for (const char* name : {"spacebar", "", "spacebar", "f13"}) {
    EXPECT_FALSE(Input::GetKeyDown(name)) << name;
    EXPECT_FALSE(Input::GetKey(name)) << name;
  }
  EXPECT_EQ(world.LogCount("unknown key name \"spacebar\""), 1);
  EXPECT_EQ(world.Errors().size(), 3u);  // "spacebar", "" and "f13", each once
  // Another world starts from a clean slate.
  engine::testing::World other;
  // The first world is still alive and has already reported this name, so the record of reported
  // names cannot be shared between worlds.
  other.LoadScene("Keys", nullptr);
  EXPECT_FALSE(Input::GetKey("spacebar"));
  EXPECT_EQ(other.LogCount("unknown key name \"spacebar\""), 1);
}

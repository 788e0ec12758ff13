// Log lines: one call is one line, whatever the text it carries.
#include <gtest/gtest.h>

#include "engine/core/Debug.h"
#include "engine/testing/World.h"

namespace {

TEST(Debug, ControlCharactersCannotForgeASecondLine) {
  engine::testing::World world;
  engine::Debug::LogError("Scene 'x\nerror: forged\r\x1b[2J' not found\tok");
  ASSERT_EQ(world.Errors().size(), 1u);
  EXPECT_EQ(world.Errors()[0], "Scene 'x\\nerror: forged\\r\\x1b[2J' not found\tok");
}

}  // namespace

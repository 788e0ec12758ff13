/*
 * Steps an empty scene and checks the frame counter.
 */
#include <gtest/gtest.h>

#include "engine/testing/World.h"

TEST(World, StepsFrames) {
  engine::testing::World world;
  world.LoadScene("Empty", nullptr);
  world.Step(3);
  EXPECT_EQ(world.engine().time().frameCount, 3);
}

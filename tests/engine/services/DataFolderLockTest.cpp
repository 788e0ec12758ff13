// One owner at a time for a data folder; the lock goes with its owner.
#include "engine/services/DataFolderLock.h"

#include <gtest/gtest.h>

#include <memory>

#include "engine/testing/World.h"

using engine::DataFolderLock;

TEST(DataFolderLock, ASecondOwnerIsRefusedUntilTheFirstIsGone) {
  engine::testing::World world;
  const std::string dir = world.dataPath().string();
  auto first = std::make_unique<DataFolderLock>();
  std::string why;
  ASSERT_TRUE(first->Take(dir, why)) << why;
  DataFolderLock second;
  EXPECT_FALSE(second.Take(dir, why));
  EXPECT_NE(why.find("another copy"), std::string::npos) << why;
  first.reset();
  EXPECT_TRUE(second.Take(dir, why)) << why;
}

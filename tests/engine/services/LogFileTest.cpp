// The game's log is capped: rotated past its size, the last few kept.
#include "engine/services/LogFile.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

#include "engine/testing/World.h"

namespace fs = std::filesystem;
using engine::LogFile;

namespace {
std::string ReadAll(const fs::path& p) {
  std::ifstream in(p, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), {}};
}
}  // namespace

TEST(LogFile, ALogPastItsCapIsRotatedKeepingTheLastFew) {
  engine::testing::World world;
  const fs::path log = world.dataPath() / "game.log";
  {
    LogFile file(log.string(), 1000, 2);
    ASSERT_TRUE(file.ok());
    for (int i = 0; i < 200; ++i) file.Write("line " + std::to_string(i) + std::string(90, '.'));
  }
  for (const char* name : {"game.log", "game.log.1", "game.log.2"}) {
    SCOPED_TRACE(name);
    ASSERT_TRUE(fs::exists(world.dataPath() / name));
    EXPECT_LE(fs::file_size(world.dataPath() / name), 1000u);
  }
  EXPECT_FALSE(fs::exists(world.dataPath() / "game.log.3"));
  EXPECT_NE(ReadAll(log).find("line 199."), std::string::npos);
  EXPECT_NE(ReadAll(log.string() + ".1").find("line 180."), std::string::npos);
  EXPECT_EQ(ReadAll(log).find("line 189."), std::string::npos);

  // A log already past its cap (an earlier version's) is rotated when opened.
  std::ofstream(log, std::ios::trunc) << std::string(5000, 'x');
  {
    LogFile file(log.string(), 1000, 2);
    file.Write("fresh");
  }
  EXPECT_EQ(ReadAll(log), "fresh\n");
  EXPECT_EQ(fs::file_size(log.string() + ".1"), 5000u);
}

TEST(LogFile, APlantedLinkIsNotWrittenThrough) {
  engine::testing::World world;
  const fs::path victim = world.dataPath() / "victim";
  std::ofstream(victim) << "precious";
  fs::create_symlink(victim, world.dataPath() / "game.log");
  LogFile file((world.dataPath() / "game.log").string(), 1000, 2);
  EXPECT_FALSE(file.ok());
  file.Write("line");
  EXPECT_EQ(ReadAll(victim), "precious");
}

// A FIFO in the log's place is refused at once: opening it to write would wait
// for a reader, and the game would never start.
TEST(LogFile, AFifoInItsPlaceIsRefusedWithoutWaiting) {
  engine::testing::World world;
  const fs::path log = world.dataPath() / "game.log";
  ASSERT_EQ(::mkfifo(log.c_str(), 0600), 0);
  LogFile file(log.string(), 1000, 2);
  EXPECT_FALSE(file.ok());
  file.Write("line");
  EXPECT_EQ(fs::status(log).type(), fs::file_type::fifo);
}

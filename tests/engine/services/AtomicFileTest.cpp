// Atomic writes, keeping unreadable files aside, and writing off the frame.
#include "engine/services/AtomicFile.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include "engine/services/BackgroundWriter.h"
#include "engine/testing/World.h"

namespace fs = std::filesystem;
using engine::AtomicFile;
using engine::BackgroundWriter;

namespace {
std::string ReadAll(const fs::path& p) {
  std::ifstream in(p, std::ios::binary);
  std::ostringstream s;
  s << in.rdbuf();
  return s.str();
}
}  // namespace

TEST(AtomicFile, WritesAndReplacesLeavingNoTemporaryFile) {
  engine::testing::World world;
  const std::string file = (world.dataPath() / "a.json").string();
  ASSERT_TRUE(AtomicFile::Write(file, "one"));
  ASSERT_TRUE(AtomicFile::Write(file, "two, longer"));
  EXPECT_EQ(ReadAll(file), "two, longer");
  EXPECT_FALSE(fs::exists(file + ".tmp"));
}

TEST(AtomicFile, AFailedWriteLeavesTheOldFileAndSaysWhy) {
  engine::testing::World world;
  const std::string file = (world.dataPath() / "a.json").string();
  ASSERT_TRUE(AtomicFile::Write(file, "old"));
  fs::create_directories(file + ".tmp");  // the temporary file cannot be made
  std::string why;
  EXPECT_FALSE(AtomicFile::Write(file, "new", &why));
  EXPECT_NE(why.find("a.json.tmp"), std::string::npos) << why;
  EXPECT_EQ(ReadAll(file), "old");
  // A missing folder fails the same way.
  EXPECT_FALSE(AtomicFile::Write((world.dataPath() / "none" / "b.json").string(), "x"));
}

TEST(AtomicFile, KeepAsideNeverReplacesAnEarlierBackup) {
  engine::testing::World world;
  const std::string file = (world.dataPath() / "p.json").string();
  for (int n = 1; n <= 3; ++n) {
    std::ofstream(file) << "bad " << n;
    const std::string aside = AtomicFile::KeepAside(file);
    EXPECT_EQ(aside, file + ".corrupt" + (n == 1 ? "" : "." + std::to_string(n)));
    EXPECT_FALSE(fs::exists(file));
  }
  EXPECT_EQ(ReadAll(file + ".corrupt"), "bad 1");
  EXPECT_EQ(ReadAll(file + ".corrupt.3"), "bad 3");
  EXPECT_EQ(AtomicFile::KeepAside(file), "");  // nothing there to move
}

TEST(BackgroundWriter, WritesInOrderAndTheLatestTextWins) {
  engine::testing::World world;
  const std::string a = (world.dataPath() / "a.json").string();
  const std::string b = (world.dataPath() / "b.json").string();
  for (int i = 0; i < 50; ++i) {
    BackgroundWriter::Write(a, "a" + std::to_string(i));
    BackgroundWriter::Write(b, "b" + std::to_string(i));
  }
  BackgroundWriter::Flush();
  EXPECT_EQ(BackgroundWriter::pending(), 0);
  EXPECT_EQ(ReadAll(a), "a49");
  EXPECT_EQ(ReadAll(b), "b49");
  EXPECT_TRUE(world.Errors().empty());
}

TEST(BackgroundWriter, AFailedWriteIsOneLineOnTheMainThread) {
  engine::testing::World world;
  const std::string file = (world.dataPath() / "gone" / "p.json").string();
  BackgroundWriter::Write(file, "x");
  BackgroundWriter::Flush();
  ASSERT_EQ(world.Errors().size(), 1u);
  EXPECT_NE(world.Errors()[0].find("gone/p.json could not be saved"), std::string::npos)
      << world.Errors()[0];
}

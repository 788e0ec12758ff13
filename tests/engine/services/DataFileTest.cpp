// The one reader of the data folder: regular files only, never through a
// link, never past its cap, and nothing waits on a FIFO.
#include "engine/services/DataFile.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>

#include "engine/testing/World.h"

namespace fs = std::filesystem;
using engine::DataFile;

TEST(DataFile, ReadsOnlyARegularFileUnderItsCap) {
  engine::testing::World world;
  const fs::path d = world.dataPath();
  std::ofstream(d / "ten") << "0123456789";
  ASSERT_EQ(::mkfifo((d / "fifo").c_str(), 0600), 0);
  fs::create_directories(d / "folder");
  fs::create_symlink(d / "ten", d / "link");
  // A sparse gigabyte: no disk, and refused before a byte is read.
  { std::ofstream(d / "huge") << "x"; }
  fs::resize_file(d / "huge", std::uintmax_t{1} << 30);
  struct Case {
    const char* name;
    std::uintmax_t cap;
    DataFile::Result result;
    const char* why;
  } cases[] = {
      {"ten", 10, DataFile::Result::Read, ""},
      {"ten", 9, DataFile::Result::TooLarge, "too large"},
      {"none", 10, DataFile::Result::Absent, ""},
      {"missing/ten", 10, DataFile::Result::Absent, ""},
      {"fifo", 10, DataFile::Result::Unreadable, "not a regular file"},
      {"folder", 10, DataFile::Result::Unreadable, "folder"},
      {"link", 10, DataFile::Result::Unreadable, "link"},
      {"huge", 1 << 20, DataFile::Result::TooLarge, "too large"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    std::string bytes = "stale", why;
    EXPECT_EQ(DataFile::Read((d / c.name).string(), c.cap, bytes, why), c.result);
    EXPECT_NE(why.find(c.why), std::string::npos) << why;
    EXPECT_EQ(bytes, c.result == DataFile::Result::Read ? "0123456789" : "");
  }
}

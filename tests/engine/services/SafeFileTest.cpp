// SafeFile: a new file appears whole or not at all, and never replaces one.
#include "engine/services/SafeFile.h"

#include <gtest/gtest.h>

#include <fstream>
#include <iterator>

#include <signal.h>
#include <sys/resource.h>

namespace fs = std::filesystem;
using engine::SafeFile;

namespace {

// Gives each test an empty folder with an album folder inside: temporaries go in the outer one and
// finished files in album, so each can be checked separately.
class SafeFileTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // The process id and the test's name keep runs at the same time out of each other's folders.
    dir = fs::temp_directory_path() /
          ("safefile-" + std::to_string(::getpid()) + "-" +
           ::testing::UnitTest::GetInstance()->current_test_info()->name());
    fs::remove_all(dir);
    fs::create_directories(dir / "album");
  }
  void TearDown() override { fs::remove_all(dir); }

  static std::string Read(const fs::path& p) {
    std::ifstream in(p, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), {}};
  }
  // Counts the entries directly inside, folders included. A missing folder makes the iterator
  // throw.
  int Files(const fs::path& p) const {
    return static_cast<int>(std::distance(fs::directory_iterator(p), fs::directory_iterator()));
  }

  fs::path dir;
  const std::vector<std::uint8_t> bytes{'p', 'n', 'g', '!'};
};

TEST_F(SafeFileTest, WritesTheBytesUnderTheNewNameAndLeavesNoTemporary) {
  EXPECT_EQ(SafeFile::WriteNew(dir / "a.part", dir / "album" / "a.png", bytes), "");
  EXPECT_EQ(Read(dir / "album" / "a.png"), "png!");
  EXPECT_FALSE(fs::exists(dir / "a.part"));
}

TEST_F(SafeFileTest, FailuresLeaveNothingBehindAndNeverTouchAnExistingFile) {
  std::ofstream(dir / "album" / "taken.png") << "first";
  struct Case {
    const char* name;
    // Each case breaks another step: the final name, the destination's folder, or the creation of
    // the temporary.
    fs::path temporary, destination;
  } cases[] = {
      {"the name is taken", dir / "t1.part", dir / "album" / "taken.png"},
      {"no destination folder", dir / "t2.part", dir / "missing" / "x.png"},
      {"no temporary folder", dir / "missing" / "t3.part", dir / "album" / "y.png"},
  };
  for (const Case& c : cases) {
    EXPECT_NE(SafeFile::WriteNew(c.temporary, c.destination, bytes), "") << c.name;
    EXPECT_FALSE(fs::exists(c.temporary)) << c.name;
  }
  EXPECT_EQ(Read(dir / "album" / "taken.png"), "first");
  EXPECT_EQ(Files(dir / "album"), 1);
  EXPECT_EQ(Files(dir), 1);  // only the album folder
}

// A full disk (here: a file-size limit, which binds root too) fails the
// write itself; the partial temporary goes and no name appears.
TEST_F(SafeFileTest, AShortWriteLeavesNoFile) {
  struct rlimit old {};
  ASSERT_EQ(::getrlimit(RLIMIT_FSIZE, &old), 0);
  // SIGXFSZ would by default end the process; ignored, it lets the write return an error instead.
  auto oldHandler = ::signal(SIGXFSZ, SIG_IGN);
  struct rlimit small = old;
  // Two of the four bytes fit, so the write stops partway. Only the soft limit is lowered, which
  // lets the old value be put back.
  small.rlim_cur = 2;
  ASSERT_EQ(::setrlimit(RLIMIT_FSIZE, &small), 0);
  // The result is kept and checked after the limit is lifted, as the test's own output could be
  // subject to it too.
  const std::string error = SafeFile::WriteNew(dir / "big.part", dir / "album" / "big.png", bytes);
  ::setrlimit(RLIMIT_FSIZE, &old);
  ::signal(SIGXFSZ, oldHandler);
  EXPECT_NE(error, "");
  EXPECT_FALSE(fs::exists(dir / "big.part"));
  EXPECT_FALSE(fs::exists(dir / "album" / "big.png"));
}

}  // namespace

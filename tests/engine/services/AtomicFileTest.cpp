// Atomic writes, keeping unreadable files aside, and writing off the frame.
#include "engine/services/AtomicFile.h"

#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>

#include <filesystem>
#include <fstream>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "engine/services/BackgroundWriter.h"
#include "engine/testing/FileSizeLimit.h"
#include "engine/testing/World.h"

namespace fs = std::filesystem;
using engine::AtomicFile;
using engine::BackgroundWriter;

namespace {
// The set makes the comparison independent of directory_iterator's unspecified order. Folders are
// listed too, but nothing below the first level is.
std::set<std::string> Names(const fs::path& folder) {
  std::set<std::string> out;
  for (const auto& e : fs::directory_iterator(folder)) out.insert(e.path().filename().string());
  return out;
}

// Binary mode keeps the comparison byte for byte. A file that cannot be opened gives an empty
// string, so a missing file and an empty one look alike to the callers.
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
  std::string why;
  {
    // "old" is three bytes, while the new text is fourteen and runs past the limit of four. The
    // braces end the limit's life before the results are checked.
    engine::testing::FileSizeLimit full(4);  // the disk fills up
    EXPECT_FALSE(AtomicFile::Write(file, "new and longer", &why));
  }
  // The search text ends in a dot, so a message that has a.json followed by a space or a colon
  // would not match.
  EXPECT_NE(why.find("a.json."), std::string::npos) << why;
  EXPECT_EQ(ReadAll(file), "old");
  // Comparing the whole listing catches a leftover under whatever name; a check for one fixed
  // temporary name could miss it.
  EXPECT_EQ(Names(world.dataPath()), std::set<std::string>{"a.json"});
  // A missing folder fails the same way.
  EXPECT_FALSE(AtomicFile::Write((world.dataPath() / "none" / "b.json").string(), "x"));
}

// Two processes (two copies of the game on one data folder) save one file in
// a loop while a third reads it: every read is one writer's whole text.
TEST(AtomicFile, TwoWritersOfOneFileNeverShowATornFile) {
  engine::testing::World world;
  const std::string file = (world.dataPath() / "progress.json").string();
  // The texts differ in letter and in length, 49152 bytes against 32768. A cut-off text, a
  // mixture, or a short text with the long one's tail therefore equals neither.
  const std::string texts[2] = {std::string(48 << 10, 'a'), std::string(32 << 10, 'b')};
  // The file has to exist before the loops start: a read that finds none returns an empty string
  // and would count as torn.
  ASSERT_TRUE(AtomicFile::Write(file, texts[0]));
  // Taken before the forks, so that both children inherit the same deadline the reading parent
  // uses.
  const auto until = std::chrono::steady_clock::now() + std::chrono::milliseconds(600);
  pid_t writers[2];
  for (int w = 0; w < 2; ++w) {
    writers[w] = ::fork();
    ASSERT_GE(writers[w], 0);
    // The child leaves through _exit, so it neither goes on with the test nor runs the destructors
    // of the world it shares with the parent.
    if (writers[w] == 0) {
      // In the loop Write stands to the left of && ok, so one failure is remembered while the
      // writing goes on until the deadline.
      bool ok = true;
      while (std::chrono::steady_clock::now() < until) ok = AtomicFile::Write(file, texts[w]) && ok;
      ::_exit(ok ? 0 : 1);
    }
  }
  int reads = 0, torn = 0;
  while (std::chrono::steady_clock::now() < until) {
    const std::string seen = ReadAll(file);
    ++reads;
    if (seen != texts[0] && seen != texts[1]) ++torn;
  }
  // Both children must have ended before the folder is listed below, or a save still under way
  // could show its temporary.
  for (pid_t pid : writers) {
    int status = 0;
    ::waitpid(pid, &status, 0);
    // WEXITSTATUS means something only after a normal exit, hence the order. A child killed by a
    // signal fails here as well.
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << "a save failed";
  }
  EXPECT_EQ(torn, 0) << "of " << reads << " reads";
  // Without a minimum number of reads, zero torn reads would also hold for a loop that hardly ran.
  EXPECT_GT(reads, 100);
  EXPECT_EQ(Names(world.dataPath()), std::set<std::string>{"progress.json"});
}

// A link planted where a temporary could go (the name earlier versions used)
// is never written through, and the file stays a file.
TEST(AtomicFile, APlantedLinkIsNeverFollowed) {
  engine::testing::World world;
  const fs::path victim = world.dataPath() / "victim";
  std::ofstream(victim) << "precious";
  const std::string file = (world.dataPath() / "p.json").string();
  fs::create_symlink(victim, file + ".tmp");
  ASSERT_TRUE(AtomicFile::Write(file, "saved"));
  EXPECT_EQ(ReadAll(victim), "precious");
  // ReadAll follows links, so the text alone would not show whether a link now stands at this
  // name; is_symlink looks at the entry itself.
  EXPECT_FALSE(fs::is_symlink(file));
  EXPECT_EQ(ReadAll(file), "saved");
}

// What a writer killed mid-save leaves is cleared at start, and nothing else.
TEST(AtomicFile, LeftoverTemporariesAreRemovedAndNothingElse) {
  engine::testing::World world;
  const fs::path d = world.dataPath();
  // An ofstream creates no folders, so progress must be there before the leftovers are written.
  // The kept files make their own parents further down.
  fs::create_directories(d / "progress");
  fs::create_directories(d / "elsewhere");
  const std::vector<fs::path> leftovers = {d / "playerprefs.json.0123456789abcdef.tmp",
                                           d / "progress" / "Forest.json.fedcba9876543210.tmp",
                                           d / "progress" / "Farm.json.tmp"};
  // These are finished files and near misses: notes.tmp lacks the .json part, p.json.0123.tmp has
  // four digits where the leftovers have sixteen, and x.json.tmp has a fitting name but lies in
  // another folder.
  const std::vector<fs::path> kept = {d / "playerprefs.json", d / "notes.tmp",
                                      d / "p.json.0123.tmp", d / "progress" / "Forest.json",
                                      d / "elsewhere" / "deep" / "x.json.tmp"};
  for (const auto& p : leftovers) std::ofstream(p) << "half";
  for (const auto& p : kept) {
    fs::create_directories(p.parent_path());
    std::ofstream(p) << "keep";
  }
  // A clean-up that walked through this link would reach x.json.tmp in the folder behind it and
  // remove it.
  fs::create_directory_symlink(d / "elsewhere" / "deep", d / "linked");
  std::vector<std::string> removed = AtomicFile::RemoveLeftovers(d.string());
  // Both lists are sorted because the order of removal is not part of what is tested.
  std::sort(removed.begin(), removed.end());
  std::vector<std::string> expected;
  for (const auto& p : leftovers) expected.push_back(p.string());
  std::sort(expected.begin(), expected.end());
  EXPECT_EQ(removed, expected);
  for (const auto& p : leftovers) EXPECT_FALSE(fs::exists(p)) << p;
  for (const auto& p : kept) EXPECT_TRUE(fs::exists(p)) << p;
}

TEST(AtomicFile, KeepAsideNeverReplacesAnEarlierBackup) {
  engine::testing::World world;
  const std::string file = (world.dataPath() / "p.json").string();
  for (int n = 1; n <= 3; ++n) {
    std::ofstream(file) << "bad " << n;
    const std::string aside = AtomicFile::KeepAside(file);
    // The first backup has no number and later ones count from two: p.json.corrupt, then
    // p.json.corrupt.2, then p.json.corrupt.3.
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
  // The files may be read only after the flush; before it, either could still hold an earlier text
  // or be absent.
  BackgroundWriter::Flush();
  EXPECT_EQ(BackgroundWriter::pending(), 0);
  EXPECT_EQ(ReadAll(a), "a49");
  EXPECT_EQ(ReadAll(b), "b49");
  EXPECT_TRUE(world.Errors().empty());
}

TEST(BackgroundWriter, AFailedWriteIsOneLineOnTheMainThread) {
  engine::testing::World world;
  // The folder "gone" is not created, which is what makes the write fail.
  const std::string file = (world.dataPath() / "gone" / "p.json").string();
  BackgroundWriter::Write(file, "x");
  BackgroundWriter::Flush();
  // An ASSERT, because the next check indexes the first error.
  ASSERT_EQ(world.Errors().size(), 1u);
  EXPECT_NE(world.Errors()[0].find("gone/p.json could not be saved"), std::string::npos)
      << world.Errors()[0];
}

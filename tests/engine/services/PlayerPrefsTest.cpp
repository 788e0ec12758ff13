// Stored settings: typed values, atomic save, corrupt files reported and replaced.
#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "engine/services/Application.h"
#include "engine/services/PlayerPrefs.h"
#include "engine/testing/FileSizeLimit.h"
#include "engine/testing/World.h"

using namespace engine;
namespace fs = std::filesystem;

namespace {

// Points the settings at another folder and back, so the next read comes from disk.
void ReloadFromDisk(const engine::testing::World& w) {
  auto elsewhere = w.dataPath() / "elsewhere";
  Application::persistentDataPath(elsewhere);
  // This access has to happen while the path points elsewhere. Without it the path would change
  // and change back with no read in between, and the values held in memory could survive.
  PlayerPrefs::HasKey("x");
  Application::persistentDataPath(w.dataPath());
}

TEST(PlayerPrefs, SavedValuesComeBackFromDiskWithTheirTypes) {
  engine::testing::World world;
  PlayerPrefs::SetInt("rateme", 1);
  PlayerPrefs::SetInt("shown", 2);
  // The non-ASCII letter, the quotes and the line break test that the text is encoded and decoded
  // without loss.
  PlayerPrefs::SetString("name", "Zoé \"quoted\"\n");
  PlayerPrefs::SetFloat("volume", 0.25f);
  EXPECT_TRUE(PlayerPrefs::dirty());
  ASSERT_TRUE(PlayerPrefs::Save());
  EXPECT_FALSE(PlayerPrefs::dirty());
  EXPECT_FALSE(fs::exists(PlayerPrefs::path() + ".tmp"));
  ReloadFromDisk(world);
  EXPECT_EQ(PlayerPrefs::GetInt("rateme"), 1);
  EXPECT_EQ(PlayerPrefs::GetInt("shown"), 2);
  EXPECT_EQ(PlayerPrefs::GetString("name"), "Zoé \"quoted\"\n");
  EXPECT_FLOAT_EQ(PlayerPrefs::GetFloat("volume"), 0.25f);
  // A key of another type reads as the default, never as a converted value.
  EXPECT_EQ(PlayerPrefs::GetInt("name", -1), -1);
  // The fallback differs from zero, so a plain zero for a missing key would be noticed.
  EXPECT_EQ(PlayerPrefs::GetInt("missing", 7), 7);
  PlayerPrefs::DeleteKey("shown");
  EXPECT_FALSE(PlayerPrefs::HasKey("shown"));
}

TEST(PlayerPrefs, UnsavedChangesAreNotOnDisk) {
  engine::testing::World world;
  PlayerPrefs::SetInt("shown", 1);
  // There was no Save, so the value existed in memory alone and is gone once the settings are read
  // again.
  ReloadFromDisk(world);
  EXPECT_FALSE(PlayerPrefs::HasKey("shown"));
}

TEST(PlayerPrefs, ACorruptFileIsReportedKeptAsideAndReplaced) {
  // Among these are an object cut off before its brace, an array where an object is wanted, and an
  // object nested as a value. The last two are valid JSON, so parsing alone does not make a file
  // acceptable.
  const char* bad[] = {"{\"rateme\": 1", "[1, 2, 3]", "{\"a\": {\"nested\": true}}", ""};
  for (const char* text : bad) {
    // A new world for each text starts with no errors and no backup, so one error and the
    // unnumbered .corrupt name are expected every time.
    engine::testing::World world;
    std::ofstream(PlayerPrefs::path()) << text;
    // The first access loads the file, so the bad text must be in place before it and the error
    // can be checked after it.
    EXPECT_EQ(PlayerPrefs::GetInt("rateme", -1), -1) << text;
    ASSERT_EQ(world.Errors().size(), 1u) << text;
    EXPECT_NE(world.Errors()[0].find("corrupt"), std::string::npos);
    EXPECT_TRUE(fs::exists(PlayerPrefs::path() + ".corrupt"));
    PlayerPrefs::SetInt("rateme", 1);
    ASSERT_TRUE(PlayerPrefs::Save());
    ReloadFromDisk(world);
    EXPECT_EQ(PlayerPrefs::GetInt("rateme"), 1);
  }
}

TEST(PlayerPrefs, AFailedSaveLeavesTheOldFileAndSaysSo) {
  engine::testing::World world;
  PlayerPrefs::SetInt("rateme", 1);
  ASSERT_TRUE(PlayerPrefs::Save());
  // A full disk makes the write fail.
  PlayerPrefs::SetInt("rateme", 2222);
  {
    // The key "rateme" by itself is longer than four bytes, so no file that holds it fits under
    // the limit.
    engine::testing::FileSizeLimit full(4);
    EXPECT_FALSE(PlayerPrefs::Save());
  }
  EXPECT_EQ(world.Errors().size(), 1u);
  // Every entry must end in .json, which exposes a temporary ending in .tmp whatever stands before
  // that. It runs before ReloadFromDisk points the settings at another folder.
  for (const auto& e : fs::directory_iterator(world.dataPath()))
    EXPECT_EQ(e.path().extension(), ".json") << "left behind: " << e.path();
  // Memory still holds 2222 after the failed save; only a reload shows that the disk kept 1.
  ReloadFromDisk(world);
  EXPECT_EQ(PlayerPrefs::GetInt("rateme"), 1);
}

// A file that cannot be opened reads as an empty string, which differs from each text the callers
// expect.
std::string FileText(const std::string& p) {
  std::ifstream in(p);
  std::stringstream t;
  t << in.rdbuf();
  return t.str();
}

TEST(PlayerPrefs, ASecondCorruptFileKeepsTheFirstBackup) {
  engine::testing::World world;
  const std::string file = PlayerPrefs::path();
  // Each round writes a bad file, forgets the held settings and loads again. Loading moves the
  // file away, so the next round creates a new one under the same name.
  for (const char* text : {"{first", "{second", "{third"}) {
    std::ofstream(file) << text;
    ReloadFromDisk(world);
    PlayerPrefs::HasKey("x");
  }
  EXPECT_EQ(FileText(file + ".corrupt"), "{first");
  EXPECT_EQ(FileText(file + ".corrupt.2"), "{second");
  EXPECT_EQ(FileText(file + ".corrupt.3"), "{third");
  ASSERT_EQ(world.Errors().size(), 3u);
  // Index 1 is the second round's error. It must name the numbered backup, so that the player's
  // message leads to the right file.
  EXPECT_NE(world.Errors()[1].find("kept as playerprefs.json.corrupt.2"), std::string::npos)
      << world.Errors()[1];
}

// A settings file that is there but cannot be read is never taken for a first run.
TEST(PlayerPrefs, AnUnreadableFileIsReportedAndNeverSavedOver) {
  const bool root = ::geteuid() == 0;  // root reads through permissions
  for (bool folder : {true, false}) {
    // The folder case still runs as root, since permissions play no part in it.
    if (!folder && root) continue;
    SCOPED_TRACE(folder ? "a folder in its place" : "no read permission");
    engine::testing::World world;
    const std::string file = PlayerPrefs::path();
    if (folder) {
      fs::create_directories(file);
    } else {
      std::ofstream(file) << R"({"rateme": 1})";
      fs::permissions(file, fs::perms::none);
    }
    // Setting a value is the first access here, so it triggers the load and with it the first
    // error.
    PlayerPrefs::SetInt("shown", 2);
    ASSERT_EQ(world.Errors().size(), 1u);
    EXPECT_NE(world.Errors()[0].find("cannot be read"), std::string::npos) << world.Errors()[0];
    EXPECT_FALSE(PlayerPrefs::Save());
    EXPECT_FALSE(PlayerPrefs::Save());
    // One error from the load and one from each of the two refused saves make three.
    EXPECT_EQ(world.Errors().size(), 3u) << "one line per refused save";
    // Unreadable is handled differently from corrupt: the file stays where it is instead of being
    // moved aside.
    EXPECT_FALSE(fs::exists(file + ".corrupt"));
    // Once it reads again, a save keeps what it held and adds this session's values.
    if (folder) {
      // The folder must go first, as a file cannot be opened for writing under its name.
      // fs::remove is enough because the folder is empty.
      fs::remove(file);
      std::ofstream(file) << R"({"rateme": 1})";
    } else {
      fs::permissions(file, fs::perms::owner_read | fs::perms::owner_write);
    }
    // This save has to read the file again before writing: rateme comes from disk and shown from
    // memory, and both must be in the result.
    EXPECT_TRUE(PlayerPrefs::Save());
    ReloadFromDisk(world);
    EXPECT_EQ(PlayerPrefs::GetInt("rateme"), 1);
    EXPECT_EQ(PlayerPrefs::GetInt("shown"), 2);
  }
}

// A FIFO in the settings' place would hang every start, a gigabyte file would
// cost seconds and its size in memory: both are refused at once with a line.
TEST(PlayerPrefs, AFifoOrAHugeFileIsRefusedAtOnceWithOneLine) {
  {
    SCOPED_TRACE("a FIFO: never read, never saved over");
    engine::testing::World world;
    const std::string file = PlayerPrefs::path();
    ASSERT_EQ(::mkfifo(file.c_str(), 0600), 0);
    PlayerPrefs::SetInt("shown", 2);
    ASSERT_EQ(world.Errors().size(), 1u);
    EXPECT_NE(world.Errors()[0].find("not a regular file"), std::string::npos) << world.Errors()[0];
    EXPECT_FALSE(PlayerPrefs::Save());
    // The entry is still a FIFO, so the refused save neither replaced it nor moved it.
    EXPECT_EQ(fs::status(file).type(), fs::file_type::fifo);
  }
  {
    SCOPED_TRACE("a sparse gigabyte: not ours, kept aside");
    engine::testing::World world;
    const std::string file = PlayerPrefs::path();
    { std::ofstream(file) << "{"; }
    // Growing the file by resizing gives it its full length without writing the data.
    fs::resize_file(file, std::uintmax_t{1} << 30);
    PlayerPrefs::SetInt("shown", 2);
    ASSERT_EQ(world.Errors().size(), 1u);
    EXPECT_NE(world.Errors()[0].find("too large"), std::string::npos) << world.Errors()[0];
    // The backup has the full size, so the file was moved whole. That frees the name, and unlike
    // with the FIFO the save below goes through.
    EXPECT_EQ(fs::file_size(file + ".corrupt"), std::uintmax_t{1} << 30);
    EXPECT_TRUE(PlayerPrefs::Save());
    ReloadFromDisk(world);
    EXPECT_EQ(PlayerPrefs::GetInt("shown"), 2);
  }
}

TEST(PlayerPrefs, ACorruptFileThatCannotBeMovedAsideIsSaidSoAndKept) {
  if (::geteuid() == 0) GTEST_SKIP() << "root renames in a read-only folder";
  engine::testing::World world;
  const std::string file = PlayerPrefs::path();
  std::ofstream(file) << "{corrupt";
  // Without write permission on the folder, entries can be neither renamed nor created in it, so
  // both the backup and the save must fail.
  fs::permissions(world.dataPath(), fs::perms::owner_read | fs::perms::owner_exec);
  PlayerPrefs::SetInt("shown", 2);
  EXPECT_FALSE(PlayerPrefs::Save());
  // Restored before the ASSERT, which could end the test early and leave the folder read-only.
  fs::permissions(world.dataPath(), fs::perms::owner_all);
  // The first error comes from the load that SetInt triggers, the second from the refused save.
  ASSERT_EQ(world.Errors().size(), 2u);
  EXPECT_NE(world.Errors()[0].find("could not be kept aside"), std::string::npos)
      << world.Errors()[0];
  EXPECT_EQ(FileText(file), "{corrupt");
}

}  // namespace

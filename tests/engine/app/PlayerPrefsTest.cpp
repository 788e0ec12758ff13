// Stored settings: typed values, atomic save, corrupt files reported and replaced.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "engine/app/Application.h"
#include "engine/app/PlayerPrefs.h"
#include "engine/testing/World.h"

using namespace engine;
namespace fs = std::filesystem;

namespace {

// Points the settings at another folder and back, so the next read comes from disk.
void ReloadFromDisk(const engine::testing::World& w) {
  auto elsewhere = w.dataPath() / "elsewhere";
  Application::persistentDataPath(elsewhere);
  // The result is ignored: the read itself makes the settings load from the other folder. Values
  // set but not saved are lost on the way, which the tests below rely on.
  PlayerPrefs::HasKey("x");
  Application::persistentDataPath(w.dataPath());
}

TEST(PlayerPrefs, SavedValuesComeBackFromDiskWithTheirTypes) {
  engine::testing::World world;
  PlayerPrefs::SetInt("rateme", 1);
  PlayerPrefs::SetInt("shown", 2);
  // Quotes, a line break and a non-ASCII letter check that the text is escaped on writing and
  // restored on reading.
  PlayerPrefs::SetString("name", "Zoé \"quoted\"\n");
  PlayerPrefs::SetFloat("volume", 0.25f);
  EXPECT_TRUE(PlayerPrefs::dirty());
  ASSERT_TRUE(PlayerPrefs::Save());
  EXPECT_FALSE(PlayerPrefs::dirty());
  // A successful save leaves no temporary file behind.
  EXPECT_FALSE(fs::exists(PlayerPrefs::path() + ".tmp"));
  ReloadFromDisk(world);
  EXPECT_EQ(PlayerPrefs::GetInt("rateme"), 1);
  EXPECT_EQ(PlayerPrefs::GetInt("shown"), 2);
  EXPECT_EQ(PlayerPrefs::GetString("name"), "Zoé \"quoted\"\n");
  EXPECT_FLOAT_EQ(PlayerPrefs::GetFloat("volume"), 0.25f);
  // A key of another type reads as the default, never as a converted value.
  EXPECT_EQ(PlayerPrefs::GetInt("name", -1), -1);
  EXPECT_EQ(PlayerPrefs::GetInt("missing", 7), 7);
  // Checked in memory only; nothing is saved after the delete.
  PlayerPrefs::DeleteKey("shown");
  EXPECT_FALSE(PlayerPrefs::HasKey("shown"));
}

TEST(PlayerPrefs, UnsavedChangesAreNotOnDisk) {
  engine::testing::World world;
  PlayerPrefs::SetInt("shown", 1);
  ReloadFromDisk(world);
  EXPECT_FALSE(PlayerPrefs::HasKey("shown"));
}

TEST(PlayerPrefs, ACorruptFileIsReportedKeptAsideAndReplaced) {
  // The first text is cut off. The second and third are valid JSON of the wrong shape: an array at
  // the root, and an object as a value.
  const char* bad[] = {"{\"rateme\": 1", "[1, 2, 3]", "{\"a\": {\"nested\": true}}", ""};
  for (const char* text : bad) {
    // A new world for each text keeps the error count at exactly one per round.
    engine::testing::World world;
    std::ofstream(PlayerPrefs::path()) << text;
    // This first read is what loads the file, so the error and the backup exist only after it.
    EXPECT_EQ(PlayerPrefs::GetInt("rateme", -1), -1) << text;
    ASSERT_EQ(world.Errors().size(), 1u) << text;
    EXPECT_NE(world.Errors()[0].find("corrupt"), std::string::npos);
    EXPECT_TRUE(fs::exists(PlayerPrefs::path() + ".corrupt"));
    // The bad file must not block later saves: a new value is written and read back from disk.
    PlayerPrefs::SetInt("rateme", 1);
    ASSERT_TRUE(PlayerPrefs::Save());
    ReloadFromDisk(world);
    EXPECT_EQ(PlayerPrefs::GetInt("rateme"), 1);
  }
}

TEST(PlayerPrefs, ASecondCorruptFileKeepsTheFirstBackup) {
  engine::testing::World world;
  std::ofstream(PlayerPrefs::path()) << "{\"first\": ";
  EXPECT_EQ(PlayerPrefs::GetInt("first", -1), -1);
  // The first bad file has already been set aside by the read above, so this writes a new one
  // under the normal name.
  std::ofstream(PlayerPrefs::path()) << "second";
  ReloadFromDisk(world);
  EXPECT_EQ(PlayerPrefs::GetInt("first", -1), -1);
  ASSERT_EQ(world.Errors().size(), 2u);
  // The first backup holds the plain .corrupt name, so the second gets the number 2.
  EXPECT_NE(world.Errors()[1].find("kept as playerprefs.json.corrupt.2"), std::string::npos)
      << world.Errors()[1];
  std::ifstream first(PlayerPrefs::path() + ".corrupt");
  std::string text((std::istreambuf_iterator<char>(first)), std::istreambuf_iterator<char>());
  EXPECT_EQ(text, "{\"first\": ");
}

TEST(PlayerPrefs, AFailedSaveLeavesTheOldFileAndSaysSo) {
  engine::testing::World world;
  PlayerPrefs::SetInt("rateme", 1);
  ASSERT_TRUE(PlayerPrefs::Save());
  // A folder where the temporary file would go makes the write fail.
  fs::create_directories(PlayerPrefs::path() + ".tmp");
  PlayerPrefs::SetInt("rateme", 2);
  EXPECT_FALSE(PlayerPrefs::Save());
  EXPECT_EQ(world.Errors().size(), 1u);
  // The obstacle goes away before the reload, so the last check sees only what the failed save
  // left on disk.
  fs::remove_all(PlayerPrefs::path() + ".tmp");
  ReloadFromDisk(world);
  // The 2 lived only in memory and went with the reload; the 1 from the first save is still in the
  // file.
  EXPECT_EQ(PlayerPrefs::GetInt("rateme"), 1);
}

}  // namespace

// Analytics events: one JSON line each, in a local file.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <nlohmann/json.hpp>

#include "engine/services/Analytics.h"
#include "engine/testing/World.h"

using namespace engine;

namespace {

// Sends events and reads the log file back to check what was written. Lines() opens the file anew
// on each call and parses every line by itself, so a record broken over two lines throws and fails
// the test. A file that does not exist gives an empty list.
std::vector<nlohmann::json> Lines() {
  std::vector<nlohmann::json> out;
  std::ifstream in(Analytics::path());
  for (std::string line; std::getline(in, line);) out.push_back(nlohmann::json::parse(line));
  return out;
}

TEST(Analytics, EachEventIsOneJsonLineWithItsNameAndData) {
  engine::testing::World world;
  EXPECT_EQ(Analytics::CustomEvent("vantic.confirmClickApp", {{"https://x.example/a", true}}),
            AnalyticsResult::Ok);
  // The line break inside the value must be written as an escape. A raw one would split the
  // record, and the count of two lines below would not hold.
  EXPECT_EQ(Analytics::CustomEvent("weird", {{"k", "line one\nline two"}, {"n", 3}}),
            AnalyticsResult::Ok);
  auto lines = Lines();
  ASSERT_EQ(lines.size(), 2u);
  EXPECT_EQ(lines[0]["event"], "vantic.confirmClickApp");
  EXPECT_EQ(lines[0]["data"]["https://x.example/a"], true);
  EXPECT_EQ(lines[1]["data"]["k"], "line one\nline two");
  EXPECT_EQ(lines[1]["data"]["n"], 3);
  EXPECT_TRUE(lines[0].contains("time"));
}

TEST(Analytics, AnEmptyNameIsRefusedAndWritesNothing) {
  engine::testing::World world;
  EXPECT_EQ(Analytics::CustomEvent(""), AnalyticsResult::InvalidData);
  EXPECT_TRUE(Lines().empty());
}

// A FIFO in the file's place would hold every event up; a link would write
// elsewhere. Each is one line and the game goes on.
TEST(Analytics, AFifoOrALinkInTheFilesPlaceIsRefusedWithOneLine) {
  for (bool fifo : {true, false}) {
    SCOPED_TRACE(fifo ? "a FIFO" : "a link");
    engine::testing::World world;
    const std::filesystem::path victim = world.dataPath() / "victim";
    if (fifo) {
      // Opening a FIFO for writing normally blocks until something reads it, so a plain open would
      // hang the test here rather than fail it.
      ASSERT_EQ(::mkfifo(Analytics::path().c_str(), 0600), 0);
    } else {
      // The text is on disk before the link is made, so any later change to it came through the
      // link.
      std::ofstream(victim) << "precious";
      std::filesystem::create_symlink(victim, Analytics::path());
    }
    EXPECT_EQ(Analytics::CustomEvent("tap"), AnalyticsResult::NotInitialized);
    ASSERT_EQ(world.Errors().size(), 1u);
    EXPECT_NE(world.Errors()[0].find("analytics.jsonl"), std::string::npos) << world.Errors()[0];
    if (!fifo) {
      std::ifstream in(victim);
      // Comparing the whole content catches both an append and a truncation.
      std::string text((std::istreambuf_iterator<char>(in)), {});
      EXPECT_EQ(text, "precious");
    }
  }
}

}  // namespace

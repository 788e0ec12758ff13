// The real game killed (SIGKILL) at random moments while it saves its
// progress on every frame, fifty times over one data folder: the file is
// always whole, and every restart reads it without keeping anything aside.
#include <fcntl.h>
#include <signal.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <random>
#include <sstream>
#include <string>
#include <thread>

#include "engine/assets/Json.h"

namespace fs = std::filesystem;

namespace {

ino_t InodeOf(const fs::path& p) {
  struct stat st {};
  return ::stat(p.c_str(), &st) == 0 ? st.st_ino : 0;
}

pid_t StartGame(const fs::path& data) {
  // Made before the fork: the child of a threaded process only execs.
  const std::string d = data.string();
  pid_t pid = ::fork();
  if (pid != 0) return pid;
  int null = ::open("/dev/null", O_WRONLY);
  ::dup2(null, 1);
  ::dup2(null, 2);
  ::execl(FABLEWICK_GAME_PATH, FABLEWICK_GAME_PATH, "--headless", "--scene", "tests/Progress",
          "--size", "32x32", "--frames", "1000000", "--data", d.c_str(), "--dev",
          "--save-every-frame", static_cast<char*>(nullptr));
  ::_exit(127);
}

}  // namespace

TEST(LevelProgressKill, AGameKilledWhileSavingAlwaysLeavesAWholeFile) {
  std::random_device rd;
  const fs::path data = fs::temp_directory_path() / ("fablewick-kill-" + std::to_string(rd()));
  fs::create_directories(data);
  const fs::path file = data / "progress" / "Progress.json";
  std::mt19937 rng(rd());
  int lastFrame = -1, killedWhileSaving = 0;
  for (int run = 0; run < 50; ++run) {
    SCOPED_TRACE("run " + std::to_string(run));
    const ino_t before = InodeOf(file);
    const pid_t pid = StartGame(data);
    ASSERT_GT(pid, 0);
    // Wait for this run's first save (each rename is a new file), then a
    // random moment among the saves that follow.
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    while (InodeOf(file) == before && std::chrono::steady_clock::now() < deadline)
      std::this_thread::sleep_for(std::chrono::microseconds(500));
    if (InodeOf(file) != before) ++killedWhileSaving;
    std::this_thread::sleep_for(
        std::chrono::microseconds(std::uniform_int_distribution<int>(0, 30000)(rng)));
    ::kill(pid, SIGKILL);
    int status = 0;
    ::waitpid(pid, &status, 0);
    ASSERT_TRUE(WIFSIGNALED(status)) << "the game ended by itself";

    std::ifstream in(file, std::ios::binary);
    ASSERT_TRUE(in) << "no progress file";
    std::ostringstream text;
    text << in.rdbuf();
    const auto j = engine::Json::parse(text.str(), nullptr, false);
    ASSERT_FALSE(j.is_discarded()) << "torn file: " << text.str();
    EXPECT_EQ(j.value("format", ""), "fablewick.progress");
    EXPECT_EQ(j.value("version", 0), 1);
    ASSERT_TRUE(j["objects"].is_array());
    ASSERT_EQ(j["objects"].size(), 1u);
    EXPECT_EQ(j["objects"][0]["parts"].size(), 2u);
    lastFrame = j.value("frame", -1);
  }
  EXPECT_GT(lastFrame, 0);
  EXPECT_GE(killedWhileSaving, 45);
  for (const auto& e : fs::directory_iterator(data / "progress"))
    EXPECT_EQ(e.path().string().find(".corrupt"), std::string::npos) << e.path();
  std::error_code ec;
  fs::remove_all(data, ec);
}

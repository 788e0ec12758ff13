// The game's command line: unusable folders and failed outputs give one line
// and a non-zero exit; a headless run that met load errors fails.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "engine/BuildSettings.h"
#include "engine/render/Texture2D.h"
#include "engine/testing/World.h"

namespace fs = std::filesystem;

namespace {

// Outcome of one run of the game; rc stays -1 unless the process exited normally.
struct Result {
  int rc = -1;
  std::string out;  // stdout and stderr
};

// Wraps a string in single quotes for the shell. A quote inside closes the string, adds an escaped
// quote and opens it again, so a'b becomes 'a'\''b'. An empty argument still arrives, as ''.
std::string Quote(const std::string& s) {
  std::string q = "'";
  for (char c : s) q += c == '\'' ? std::string("'\\''") : std::string(1, c);
  return q + "'";
}

Result Game(const fs::path& scratch, const std::vector<std::string>& args) {
  std::string cmd = Quote(FABLEWICK_GAME_PATH);
  for (const auto& a : args) cmd += " " + Quote(a);
  const fs::path out = scratch / "out.txt";
  cmd += " >" + Quote(out.string()) + " 2>&1";
  Result r;
  int status = std::system(cmd.c_str());
  r.rc = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  std::ifstream in(out);
  std::stringstream t;
  t << in.rdbuf();
  r.out = t.str();
  return r;
}

// Counts newlines, so a last line without one is not counted.
int Lines(const std::string& s) {
  return static_cast<int>(std::count(s.begin(), s.end(), '\n'));
}

std::string Bytes(const fs::path& file) {
  std::ifstream in(file, std::ios::binary);
  std::stringstream t;
  t << in.rdbuf();
  return t.str();
}

// Tries an empty name, a plain file and a read-only folder as the data folder. An empty name is
// refused with code 2, a folder that cannot be used with code 1.
TEST(CommandLine, AnUnusableDataFolderIsRefusedWithOneLine) {
  engine::testing::World world;
  const fs::path file = world.dataPath() / "a-file";
  std::ofstream(file) << "x";
  const fs::path readOnly = world.dataPath() / "read-only";
  fs::create_directories(readOnly);
  // Owner read and execute let the folder be opened and listed, but nothing can be created in it.
  fs::permissions(readOnly, fs::perms::owner_read | fs::perms::owner_exec);
  struct Case {
    std::string data;
    int rc;
  };
  std::vector<Case> cases = {{"", 2}, {file.string(), 1}};
  if (::geteuid() != 0) cases.push_back({readOnly.string(), 1});  // root writes anyway
  for (const Case& c : cases) {
    SCOPED_TRACE(c.data);
    Result r = Game(world.dataPath(), {"--headless", "--frames", "1", "--data", c.data});
    EXPECT_EQ(r.rc, c.rc);
    EXPECT_EQ(Lines(r.out), 1) << r.out;
    // The single line has to mention the data folder, not just any failure.
    EXPECT_NE(r.out.find("data"), std::string::npos) << r.out;
  }
  // Write permission is given back so that the folder can be cleaned up.
  fs::permissions(readOnly, fs::perms::owner_all);
}

// The folder named missing is never created, so the mix has nowhere to go and the run must end
// with 1.
TEST(CommandLine, AnAudioFileThatCannotBeWrittenFailsTheRun) {
  engine::testing::World world;
  Result r = Game(world.dataPath(),
                  {"--headless", "--frames", "1", "--data", (world.dataPath() / "d").string(),
                   "--audio-out", (world.dataPath() / "missing" / "mix.wav").string()});
  EXPECT_EQ(r.rc, 1) << r.out;
}

// A scene with an unknown component, in a content folder that borrows the rest.
TEST(CommandLine, AHeadlessRunWhoseSceneHadLoadErrorsFails) {
  engine::testing::World world;
  const fs::path content = world.dataPath() / "content";
  fs::create_directories(content / "scenes");
  // Every entry except scenes is linked from the real content, which leaves the scenes folder free
  // for the two files written below.
  for (const auto& e : fs::directory_iterator(engine::build::kContentDir))
    if (e.path().filename() != "scenes")
      fs::create_directory_symlink(e.path(), content / e.path().filename());
  std::ofstream(content / "scenes" / "Bad.scene.json")
      << R"({"objects": [{"name": "A", "components": [{"type": "NoSuchComponent"}]}]})";
  std::ofstream(content / "scenes" / "Good.scene.json") << R"({"objects": [{"name": "A"}]})";
  // Good is the control: its exit code of 0 shows that the borrowed content alone causes no load
  // error, so the 1 from Bad comes from the unknown component.
  for (const char* scene : {"Good", "Bad"}) {
    SCOPED_TRACE(scene);
    Result r =
        Game(world.dataPath(), {"--headless", "--frames", "1", "--content", content.string(),
                                "--data", (world.dataPath() / "d").string(), "--scene", scene});
    EXPECT_EQ(r.rc, std::string(scene) == "Bad" ? 1 : 0) << r.out;
  }
}

// A frame number past the bound is one line, and the run still ends at once.
TEST(CommandLine, AReplayFrameNumberCannotOverflowOrRunForever) {
  engine::testing::World world;
  const fs::path replay = world.dataPath() / "far.json";
  // The frame is the largest signed 32-bit value, so adding one to it in that type would overflow.
  std::ofstream(replay) << R"({"events": [{"frame": 2147483647, "type": "key", "key": 27,
                               "down": true}]})";
  // No --frames is passed, so the length of the run is left to the game and the replay.
  Result r = Game(world.dataPath(), {"--headless", "--data", (world.dataPath() / "d").string(),
                                     "--replay", replay.string()});
  EXPECT_EQ(r.rc, 0) << r.out;
  EXPECT_NE(r.out.find("past the last frame"), std::string::npos) << r.out;
  EXPECT_NE(r.out.find("Stopped after 1 frames"), std::string::npos) << r.out;
}

TEST(CommandLine, AValueAnOptionCannotTakeIsRefusedWithOneLine) {
  engine::testing::World world;
  const std::pair<const char*, const char*> cases[] = {
      // Sample counts the renderer has not.
      {"--msaa", "3"},
      {"--msaa", "16"},
      {"--msaa", "-1"},
      {"--msaa", "x"},
      // Safe-area insets: four whole pixel counts, no more, no fewer.
      {"--safe-area", "10,0,10"},
      {"--safe-area", "10,0,10,5,5"},
      {"--safe-area", "-10,0,10,5"},
      {"--safe-area", "10,,10,5"},
      // Seeds: whole numbers that fit in 32 bits.
      {"--seed", "-1"},
      {"--seed", "4294967296"},
      {"--seed", "x"},
  };
  for (const auto& [option, value] : cases) {
    SCOPED_TRACE(std::string(option) + " " + value);
    Result r = Game(world.dataPath(), {"--headless", "--frames", "1", "--data",
                                       (world.dataPath() / "d").string(), option, value});
    EXPECT_EQ(r.rc, 2);
    EXPECT_EQ(Lines(r.out), 1) << r.out;
    EXPECT_NE(r.out.find(option), std::string::npos) << r.out;
  }
}

TEST(CommandLine, ANewlineInTheSceneNameCannotForgeALogLine) {
  engine::testing::World world;
  const fs::path data = world.dataPath() / "d";
  // The name holds a real newline. Written to the log unchanged, it would put the second half at
  // the start of a line of its own.
  Result r = Game(world.dataPath(), {"--headless", "--frames", "1", "--data", data.string(),
                                     "--scene", "x\nForged line"});
  EXPECT_EQ(r.rc, 1);
  std::ifstream log(data / "fablewick.log");
  // Searching backwards from position 0 can match only at the start, so this fails just for a line
  // that begins with the word; the name may still appear inside a line.
  for (std::string line; std::getline(log, line);) EXPECT_NE(line.rfind("Forged", 0), 0u) << line;
}

// A recording keeps the seed it ran with, so its replay draws the same pixels
// byte for byte; --seed wins over the recorded one. Thirty frames of the
// Forest are enough for its sparkles, which differ from seed to seed.
TEST(CommandLine, AReplayRepeatsTheRecordedRunsPixelsExactly) {
  engine::testing::World world;
  const fs::path dir = world.dataPath();
  auto run = [&](const std::string& shot, std::vector<std::string> more) {
    std::vector<std::string> args = {"--headless",
                                     "--frames",
                                     "30",
                                     "--size",
                                     "160x90",
                                     "--scene",
                                     "Forest",
                                     "--data",
                                     (dir / "d").string(),
                                     "--screenshot",
                                     (dir / shot).string()};
    args.insert(args.end(), more.begin(), more.end());
    Result r = Game(dir, args);
    EXPECT_EQ(r.rc, 0) << r.out;
    return r;
  };
  const std::string session = (dir / "session.json").string();
  run("recorded.png", {"--seed", "7", "--record", session});
  EXPECT_NE(Bytes(session).find("\"seed\": 7"), std::string::npos) << Bytes(session);
  Result replayed = run("replayed.png", {"--replay", session});
  EXPECT_NE(replayed.out.find("Random seed 7"), std::string::npos) << replayed.out;
  Result other = run("other.png", {"--replay", session, "--seed", "8"});
  EXPECT_NE(other.out.find("recorded with seed 7; --seed 8 is used"), std::string::npos)
      << other.out;

  const std::string recorded = Bytes(dir / "recorded.png");
  ASSERT_FALSE(recorded.empty());
  EXPECT_TRUE(Bytes(dir / "replayed.png") == recorded) << "the same seed, the same pixels";
  EXPECT_FALSE(Bytes(dir / "other.png") == recorded) << "another seed, other sparkles";
}

// Two copies of the game on one data folder (a double launch): the second says
// so in one line and stops, and the first keeps the folder.
TEST(CommandLine, ASecondCopyOnOneDataFolderSaysSoAndStops) {
  engine::testing::World world;
  const fs::path data = world.dataPath() / "d";
  fs::create_directories(data);
  const std::string d = data.string();
  const pid_t first = ::fork();
  ASSERT_GE(first, 0);
  if (first == 0) {
    const int null = ::open("/dev/null", O_WRONLY);
    ::dup2(null, 1);
    ::dup2(null, 2);
    ::execl(FABLEWICK_GAME_PATH, FABLEWICK_GAME_PATH, "--headless", "--size", "32x32", "--frames",
            "1000000", "--data", d.c_str(), static_cast<char*>(nullptr));
    ::_exit(127);
  }
  // The log is started once the folder is held.
  for (int i = 0; i < 2000 && !fs::exists(data / "fablewick.log"); ++i) ::usleep(5000);
  Result second = Game(world.dataPath(), {"--headless", "--frames", "1", "--data", d});
  ::kill(first, SIGKILL);
  ::waitpid(first, nullptr, 0);
  EXPECT_EQ(second.rc, 1);
  EXPECT_EQ(Lines(second.out), 1) << second.out;
  EXPECT_NE(second.out.find("another copy of the game is using it"), std::string::npos)
      << second.out;
  // The lock went with the killed game.
  EXPECT_EQ(Game(world.dataPath(), {"--headless", "--frames", "1", "--data", d}).rc, 0);
}

// The sound mix written with --audio-out declares what it holds at any
// moment: a killed run leaves a WAV that plays, not one that says it is empty.
TEST(CommandLine, AKilledRunLeavesAnAudioFileThatDeclaresItsSound) {
  engine::testing::World world;
  const fs::path wav = world.dataPath() / "mix.wav";
  const std::string d = (world.dataPath() / "d").string();
  const pid_t game = ::fork();
  ASSERT_GE(game, 0);
  if (game == 0) {
    const int null = ::open("/dev/null", O_WRONLY);
    ::dup2(null, 1);
    ::dup2(null, 2);
    ::execl(FABLEWICK_GAME_PATH, FABLEWICK_GAME_PATH, "--headless", "--size", "32x32", "--frames",
            "1000000", "--data", d.c_str(), "--audio-out", wav.c_str(),
            static_cast<char*>(nullptr));
    ::_exit(127);
  }
  auto size = [&] {
    std::error_code ec;
    const auto n = fs::file_size(wav, ec);
    return ec ? 0 : n;
  };
  for (int i = 0; i < 4000 && size() < (64u << 10); ++i) ::usleep(5000);
  ::kill(game, SIGKILL);
  ::waitpid(game, nullptr, 0);
  const std::string bytes = Bytes(wav);
  ASSERT_GE(bytes.size(), 64u << 10);
  auto word = [&](std::size_t at) {
    std::uint32_t v = 0;
    for (int i = 3; i >= 0; --i) v = v << 8 | static_cast<unsigned char>(bytes[at + i]);
    return v;
  };
  const std::size_t data = bytes.find("data");
  ASSERT_NE(data, std::string::npos);
  const std::size_t held = bytes.size() - (data + 8);
  // At most the last write (a frame's sound) may not be declared yet.
  EXPECT_GT(word(data + 4), 0u);
  EXPECT_LE(word(data + 4), held);
  EXPECT_GE(word(data + 4) + 48000u * 4u, held);
  EXPECT_EQ(word(4), word(data + 4) + data);  // RIFF size: all after its own 8 bytes
}

// What earlier runs left is settled at start, before any level opens: a log
// past its cap is rotated, files left half-written by a kill are removed and
// a whole photo left half-saved goes into the album, each with a line.
TEST(CommandLine, AtStartTheLogIsCappedAndHalfWrittenFilesAreRemoved) {
  engine::testing::World world;
  const fs::path data = world.dataPath() / "d";
  fs::create_directories(data / "progress");
  std::ofstream(data / "fablewick.log") << std::string(3 << 20, 'x') << '\n';
  const fs::path half[] = {data / "playerprefs.json.0123456789abcdef.tmp",
                           data / "progress" / "Forest.json.tmp"};
  for (const fs::path& p : half) std::ofstream(p) << "{\"half";
  const std::string guid = "0a1b2c3d-0000-4000-8000-00000000abcd";
  engine::Texture2D picture(4, 3);
  const std::vector<std::uint8_t> png = picture.EncodeToPNG();
  std::ofstream(data / (guid + ".png.part"), std::ios::binary)
      .write(reinterpret_cast<const char*>(png.data()), static_cast<std::streamsize>(png.size()));
  Result r = Game(world.dataPath(), {"--headless", "--frames", "1", "--data", data.string()});
  EXPECT_EQ(r.rc, 0) << r.out;
  EXPECT_FALSE(fs::exists(data / (guid + ".png.part")));
  EXPECT_EQ(Bytes(data / "album" / (guid + ".png")), std::string(png.begin(), png.end()));
  EXPECT_EQ(fs::file_size(data / "fablewick.log.1"), (3u << 20) + 1);
  EXPECT_LT(fs::file_size(data / "fablewick.log"), 1u << 20);
  const std::string log = Bytes(data / "fablewick.log");
  for (const fs::path& p : half) {
    EXPECT_FALSE(fs::exists(p)) << p;
    EXPECT_NE(log.find("half-written by an earlier run was removed: " + p.string()),
              std::string::npos)
        << log;
  }
}

// The screenshot is written whole or not at all, like the game's own files: a
// link planted at its path is replaced, and the file it pointed to is kept.
TEST(CommandLine, TheScreenshotReplacesALinkAtItsPathAndNeverWritesThroughIt) {
  engine::testing::World world;
  const fs::path dir = world.dataPath();
  std::ofstream(dir / "keep.txt") << "the child's notes";
  fs::create_symlink(dir / "keep.txt", dir / "shot.png");
  Result r = Game(dir, {"--headless", "--frames", "2", "--size", "32x32", "--data",
                        (dir / "d").string(), "--screenshot", (dir / "shot.png").string()});
  EXPECT_EQ(r.rc, 0) << r.out;
  EXPECT_EQ(Bytes(dir / "keep.txt"), "the child's notes");
  EXPECT_FALSE(fs::is_symlink(dir / "shot.png"));
  EXPECT_EQ(Bytes(dir / "shot.png").substr(1, 3), "PNG");

  fs::create_directories(dir / "shots");  // a folder where the file should go
  r = Game(dir, {"--headless", "--frames", "2", "--size", "32x32", "--data", (dir / "d").string(),
                 "--screenshot", (dir / "shots").string()});
  EXPECT_EQ(r.rc, 1) << r.out;
  EXPECT_NE(r.out.find("The screenshot could not be written to " + (dir / "shots").string()),
            std::string::npos)
      << r.out;
}

// A headless run that stops at --frames ends as a quit does: the level saves.
TEST(CommandLine, StoppingAtTheLastFrameSavesAsAQuitDoes) {
  engine::testing::World world;
  const fs::path data = world.dataPath() / "d";
  Result r = Game(world.dataPath(), {"--headless", "--frames", "3", "--size", "32x32", "--scene",
                                     "tests/Progress", "--data", data.string()});
  EXPECT_EQ(r.rc, 0) << r.out;
  const std::string saved = Bytes(data / "progress" / "Progress.json");
  EXPECT_NE(saved.find("\"fablewick.progress\""), std::string::npos) << saved;
}

}  // namespace

// Saved progress of the Forest level: the child's colours, finished objects
// and copies survive a world that is killed, a corrupt file opens fresh, the
// background saves, and a finished level opens as a new page.
#include "src/game/progress/LevelProgress.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <memory>
#include <random>
#include <sstream>
#include <string>
#include <vector>

#include "engine/assets/Json.h"
#include "engine/assets/SceneLoader.h"
#include "engine/render/Camera.h"
#include "engine/services/Application.h"
#include "engine/services/BackgroundWriter.h"
#include "engine/testing/World.h"
#include "src/Registration.h"
#include "src/game/colouring/ObjectColor.h"
#include "src/game/colouring/PartTouch.h"
#include "src/game/flow/CameraManned.h"
#include "src/game/flow/GameMode.h"
#include "tests/src/game/levels/LevelTestKit.h"

namespace fs = std::filesystem;
using Corvale::Fablewick::GameMode;
using Corvale::Fablewick::LevelProgress;
using Corvale::Fablewick::ObjectColor;
using Corvale::Fablewick::PartTouch;
using engine::GameObject;
using engine::Vector2;
using engine::Vector3;
using engine::testing::World;
using Phase = GameMode::States;

namespace {

// The world is opened with this screen size, and Hands gets the same two numbers. They must agree,
// because Hands refuses points outside its own w by h before it tries a tap.
constexpr int kW = 480;
constexpr int kH = 270;
// Open turns this into a step of 1/20 s and Hands turns seconds back into steps with it, so a wait
// of 15 seconds is at most 300 steps, however fast the machine runs them.
constexpr int kRate = 20;  // frames per second of game time

// The counter keeps the folders of one process apart even if the random number repeats; the random
// number keeps test processes running side by side apart.
fs::path NewFolder() {
  static int n = 0;
  std::random_device rd;
  fs::path p = fs::temp_directory_path() /
               ("fablewick-progress-" + std::to_string(rd()) + "-" + std::to_string(n++));
  fs::create_directories(p);
  return p;
}

// A file that cannot be opened reads as empty text, just like an empty file, so a test that cares
// about the difference also checks that the file exists.
std::string ReadAll(const fs::path& p) {
  std::ifstream in(p, std::ios::binary);
  std::ostringstream s;
  s << in.rdbuf();
  return s.str();
}

class LevelProgressTest : public ::testing::Test {
 protected:
  // The world goes first, so that nothing is still running on a data folder when it is deleted.
  ~LevelProgressTest() override {
    world.reset();
    for (auto& f : folders) fs::remove_all(f);
  }

  // Every folder made here is listed for removal at the end of the test. The path is returned by
  // value, so a later call that grows the list does not disturb it.
  fs::path Folder() {
    folders.push_back(NewFolder());
    return folders.back();
  }

  // Opens the Forest level in a new world on the data folder.
  void Open(const fs::path& data) {
    // The old world is gone before the new one is built, and pointers into it die with it, an
    // ObjectColor* for one. Tests therefore carry names and colour strings from one visit to the
    // next, not objects.
    world.reset();
    Corvale::RegisterAllTypes();
    World::Options o;
    o.deltaTime = 1.0f / kRate;
    o.screenWidth = kW;
    o.screenHeight = kH;
    o.dataPath = data;
    world = std::make_unique<World>(o);
    engine::Scene& scene = world->LoadScene("Forest", nullptr);
    GameMode::Instance()->EventsTransition(nullptr, 1);
    // A failed ASSERT leaves only this helper, not the test that called it; the test is marked
    // failed but runs on.
    ASSERT_TRUE(engine::SceneLoader::LoadFile("scenes/Forest.scene.json", scene));
    world->Step();  // before the first frame the saved state is put back
  }

  // The world dies without any orderly exit: what is on the disk at that
  // moment (once the writer got to it) is all the next visit gets.
  fs::path Kill() {
    // Saves reach the disk through the background writer. Without the flush, a save already handed
    // over could be missing from the copy, depending on timing.
    engine::BackgroundWriter::Flush();
    fs::path copy = Folder();
    // The copy is taken while the world still lives, so anything written as it is torn down lands
    // in the old folder and cannot help the next visit.
    fs::copy(world->dataPath(), copy, fs::copy_options::recursive);
    world.reset();
    return copy;
  }

  fs::path ProgressFile(const fs::path& data) { return data / "progress" / "Forest.json"; }

  Phase Now() { return GameMode::Instance()->currentState(); }

  // Colours as a child does, on this visit's world.
  leveltest::Hands Hands() { return leveltest::Hands(*world, kW, kH, kRate); }
  // Hands keeps a reference to its world, so these helpers make a new one for each call instead of
  // storing one that the next Open would leave dangling.
  bool StepUntil(const std::function<bool()>& done, float seconds) {
    return Hands().StepUntil(done, seconds);
  }
  void Tap(Vector2 at) { Hands().Tap(at); }
  bool PointOn(PartTouch* part, Vector2& out) { return Hands().PointOn(part, out); }
  void PickColour(const std::string& colour) { Hands().PickColour(colour); }
  void PressDone() { Hands().PressDone(); }
  void Paint(PartTouch* part, const std::string& colour) { Hands().Paint(part, colour); }

  engine::Camera* Cam() { return engine::Camera::main(); }

  // Waits for the painting phase and the steered camera to settle.
  void ReachPaint() {
    ASSERT_TRUE(StepUntil([&] { return Now() == Phase::Paint; }, 15));
    // Ten more steps, half a second of game time. PointOn looks through the main camera, so a
    // part's place on the screen has to stop moving before it is worked out and tapped.
    world->Step(kRate / 2);
  }

  ObjectColor* Object(const std::string& name) {
    GameObject* go = world->Find(name);
    return go ? go->GetComponent<ObjectColor>() : nullptr;
  }

  // The colours stand in the order of Touches(), so index 0 is the same part that a test painted
  // as Touches()[0], and two visits can be compared list against list.
  std::vector<std::string> Colours(ObjectColor* o) {
    std::vector<std::string> out;
    for (const auto& p : o->Touches()) out.push_back(p->CurrentColor());
    return out;
  }

  // Where the camera's flight ends: the main camera's place once Paint begins.
  Vector3 FlightEnd() {
    // EXPECT rather than ASSERT, because ASSERT returns without a value and cannot be used in a
    // function that returns one.
    EXPECT_TRUE(StepUntil([&] { return Now() == Phase::Paint; }, 15));
    return Cam()->transform()->position();
  }

  Vector3 ViewOf(const std::string& object) {
    // Relies on the scene holding an object called "View " plus the object's name, as in "View
    // Mushroom"; a name without one would dereference null.
    return world->Find("View " + object)->transform()->position();
  }

  std::unique_ptr<World> world;
  std::vector<fs::path> folders;
};

}  // namespace

TEST_F(LevelProgressTest, TwoColouredPartsSurviveAKilledWorld) {
  Open(Folder());
  ReachPaint();
  ObjectColor* current = ObjectColor::Current();
  ASSERT_NE(current, nullptr);
  const std::string name = current->gameObject()->name();
  ASSERT_GE(current->Touches().size(), 2u);
  Paint(current->Touches()[0].get(), "red");
  Paint(current->Touches()[1].get(), "blue");
  // All parts are recorded, so the ones left unpainted must come back unchanged too. The literal
  // checks for red and blue further down rule out both lists being wrong in the same way.
  const std::vector<std::string> colours = Colours(current);

  Open(Kill());
  ASSERT_NE(ObjectColor::Current(), nullptr);
  EXPECT_EQ(ObjectColor::Current()->gameObject()->name(), name);
  EXPECT_EQ(Colours(ObjectColor::Current()), colours);
  EXPECT_EQ(Colours(ObjectColor::Current())[0], "red");
  EXPECT_EQ(Colours(ObjectColor::Current())[1], "blue");
  EXPECT_TRUE(world->LogContains(
      "LevelProgress: Forest restored: 0 of 6 objects finished, the next is " + name));
  EXPECT_LT(engine::Distance(FlightEnd(), ViewOf(name)), 0.01f);
  // The message after << is evaluated only when the check fails, so front() is not called on an
  // empty list.
  EXPECT_TRUE(world->Errors().empty()) << world->Errors().front();
}

TEST_F(LevelProgressTest, TwoFinishedObjectsComeBackWithTheirCopiesAndTheThirdIsNext) {
  Open(Folder());
  std::vector<std::string> done;
  std::map<std::string, std::vector<std::string>> copies;
  for (int k = 0; k < 2; ++k) {
    ReachPaint();
    ObjectColor* o = ObjectColor::Current();
    ASSERT_NE(o, nullptr);
    done.push_back(o->gameObject()->name());
    Paint(o->Touches()[0].get(), "red");
    PressDone();
    // The phase has to leave Paint before the next round. Otherwise ReachPaint would find the old
    // Paint phase still on and return at once, with the camera not yet flown to the next object.
    ASSERT_TRUE(StepUntil([&] { return Now() != Phase::Paint; }, 2));
    for (const auto& c : o->Spawns()) copies[c->gameObject()->name()] = Colours(c.get());
  }
  ASSERT_FALSE(copies.empty());
  ASSERT_NE(ObjectColor::Current(), nullptr);
  const std::string third = ObjectColor::Current()->gameObject()->name();

  Open(Kill());
  for (const auto& n : done) {
    ObjectColor* o = Object(n);
    ASSERT_NE(o, nullptr) << n;
    EXPECT_TRUE(o->Finished()) << n;
    EXPECT_EQ(Colours(o)[0], "red") << n;
    // The copies are alive again, each in the variants it had.
    for (const auto& c : o->Spawns()) {
      const std::string cn = c->gameObject()->name();
      // A copy whose name was not recorded gets an empty list from operator[], so an unexpected
      // copy with coloured parts fails here instead of slipping through.
      EXPECT_EQ(Colours(c.get()), copies[cn]) << cn;
      EXPECT_TRUE(world->LogContains("Spawning " + cn)) << cn;
    }
  }
  ASSERT_NE(ObjectColor::Current(), nullptr);
  EXPECT_EQ(ObjectColor::Current()->gameObject()->name(), third);
  EXPECT_TRUE(world->LogContains("restored: 2 of 6 objects finished, the next is " + third));
  EXPECT_LT(engine::Distance(FlightEnd(), ViewOf(third)), 0.01f);
  // Painting goes on with the third object: its parts take touches, the
  // finished ones stay finished.
  EXPECT_TRUE(ObjectColor::Current()->WasActivated());
  EXPECT_FALSE(Object(done[0])->WasActivated());
  EXPECT_TRUE(world->Errors().empty()) << world->Errors().front();
}

TEST_F(LevelProgressTest, AnUnusableFileIsKeptAsideWithOneLineAndTheLevelOpensFresh) {
  // A real file to cut short.
  Open(Folder());
  // Save is called directly, so a valid file exists without painting anything or waiting for the
  // level to save by itself.
  world->engine().ForEachObject([&](GameObject* go) {
    if (auto* p = go->GetComponent<LevelProgress>()) p->Save();
  });
  engine::BackgroundWriter::Flush();
  const std::string good = ReadAll(ProgressFile(world->dataPath()));
  ASSERT_GT(good.size(), 100u);
  world.reset();

  // All cases share this one folder, so the backups pile up and each case also shows that the
  // earlier ones are left alone.
  const fs::path data = Folder();
  struct Case {
    const char* fault;
    std::string text;
    const char* why;
  } cases[] = {
      {"truncated by a crash", good.substr(0, good.size() / 2), "not complete JSON"},
      {"empty", "", "not complete JSON"},
      {"foreign", R"({"format": "photos", "version": 1, "objects": []})", "not a progress file"},
      {"a later version", R"({"format": "fablewick.progress", "version": 2, "level": "Forest",
                             "objects": []})",
       "another version"},
      {"another level", R"({"format": "fablewick.progress", "version": 1, "level": "Farm",
                           "objects": []})",
       "another level"},
      {"no objects", R"({"format": "fablewick.progress", "version": 1, "level": "Forest"})",
       "no list of objects"},
  };
  int n = 0;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.fault);
    fs::create_directories(data / "progress");
    std::ofstream(ProgressFile(data), std::ios::binary) << c.text;
    Open(data);
    ASSERT_EQ(world->Errors().size(), 1u);
    EXPECT_NE(world->Errors()[0].find(c.why), std::string::npos) << world->Errors()[0];
    EXPECT_NE(world->Errors()[0].find("opens fresh"), std::string::npos);
    // Kept aside, never over an earlier backup.
    ++n;
    // The first backup has no number and later ones count from two: Forest.json.corrupt, then
    // Forest.json.corrupt.2, up to .corrupt.6 for the last case.
    const fs::path aside =
        ProgressFile(data).string() + ".corrupt" + (n == 1 ? "" : "." + std::to_string(n));
    EXPECT_TRUE(fs::exists(aside)) << aside;
    EXPECT_EQ(ReadAll(aside), c.text);
    EXPECT_FALSE(fs::exists(ProgressFile(data)));
    // Fresh: the first object is current and nothing is coloured.
    ASSERT_NE(ObjectColor::Current(), nullptr);
    EXPECT_EQ(ObjectColor::Current()->gameObject()->name(), "Mushroom");
    for (const auto& s : Colours(ObjectColor::Current())) EXPECT_EQ(s, "white");
    // Closed before the next case writes its file, so this visit cannot save over it.
    world.reset();
  }
}

TEST_F(LevelProgressTest, ABadEntryIsSkippedWithOneLineAndTheRestStands) {
  const fs::path data = Folder();
  fs::create_directories(data / "progress");
  // Entry 0 has a string where finished should be a boolean, and entry 1 has a number among its
  // colours. Each error names its entry by its index in the list.
  std::ofstream(ProgressFile(data)) << R"({"format": "fablewick.progress", "version": 1,
    "level": "Forest", "objects": [
      {"key": "Colourables/Mushroom", "finished": "yes", "parts": []},
      {"key": "Colourables/Apple Tree", "finished": false, "parts": ["green", 7, "brown"]}]})";
  Open(data);
  ASSERT_EQ(world->Errors().size(), 2u);
  EXPECT_NE(world->Errors()[0].find("Forest.json#/objects/0"), std::string::npos)
      << world->Errors()[0];
  EXPECT_NE(world->Errors()[1].find("Forest.json#/objects/1"), std::string::npos);
  EXPECT_EQ(ObjectColor::Current()->gameObject()->name(), "Mushroom");
}

// A few bad entries are the child's work damaged here and there: one line
// each. Past that the file is not ours: kept aside whole with one line, not a
// line per entry (a log of megabytes at every start).
TEST_F(LevelProgressTest, AFileOfManyBadEntriesIsKeptAsideWithOneLine) {
  for (int bad : {8, 5000}) {
    SCOPED_TRACE(std::to_string(bad) + " bad entries");
    const fs::path data = Folder();
    fs::create_directories(data / "progress");
    // The list is left open after one good entry; the loop appends the bad ones with a leading
    // comma and the line after it closes the list. With 5000 bad entries that makes 5001 in all.
    std::string text = R"({"format": "fablewick.progress", "version": 1, "level": "Forest",
      "objects": [{"key": "Colourables/Mushroom", "finished": false, "parts": ["red"]})";
    for (int i = 0; i < bad; ++i) text += R"(, {"key": 7})";
    text += "]}";
    std::ofstream(ProgressFile(data)) << text;
    Open(data);
    // Eight bad entries are still tolerated, with eight error lines and the good entry's red
    // restored. With 5000 the whole file is set aside, so even the good entry comes back white.
    const bool keptAside = bad > 8;
    ASSERT_EQ(world->Errors().size(), keptAside ? 1u : static_cast<std::size_t>(bad));
    EXPECT_EQ(fs::exists(ProgressFile(data).string() + ".corrupt"), keptAside);
    if (keptAside) {
      EXPECT_NE(world->Errors()[0].find("5000 of its 5001 entries are bad"), std::string::npos)
          << world->Errors()[0];
      EXPECT_EQ(Colours(ObjectColor::Current())[0], "white");
    } else {
      EXPECT_EQ(Colours(ObjectColor::Current())[0], "red");
    }
  }
}

// A progress file that is there but cannot be read may hold the child's
// colours: one line, the level opens fresh, and no save replaces or moves it.
TEST_F(LevelProgressTest, AnUnreadableFileIsNeverSavedOver) {
  const bool root = ::geteuid() == 0;  // root reads through permissions
  struct Case {
    const char* fault;
    bool needsUser;
    fs::file_type type;
    std::function<void(const fs::path&)> make, undo;
  } cases[] = {
      {"a folder in its place",
       false,
       fs::file_type::directory,
       [](const fs::path& f) { fs::create_directories(f); },
       {}},
      {"a FIFO in its place",
       false,
       fs::file_type::fifo,
       [](const fs::path& f) { ASSERT_EQ(::mkfifo(f.c_str(), 0600), 0); },
       {}},
      {"no read permission", true, fs::file_type::regular,
       [](const fs::path& f) {
         std::ofstream(f) << "{}";
         fs::permissions(f, fs::perms::none);
       },
       [](const fs::path& f) { fs::permissions(f, fs::perms::owner_all); }},
      {"a progress folder that cannot be searched", true, fs::file_type::regular,
       [](const fs::path& f) {
         std::ofstream(f) << "{}";
         // Without the execute bit the folder's files cannot be reached by path: even asking for
         // the file's status is refused, which is not the same answer as the file being absent.
         fs::permissions(f.parent_path(), fs::perms::owner_read | fs::perms::owner_write);
       },
       [](const fs::path& f) { fs::permissions(f.parent_path(), fs::perms::owner_all); }},
  };
  int tried = 0;
  for (const Case& c : cases) {
    if (c.needsUser && root) continue;
    SCOPED_TRACE(c.fault);
    ++tried;
    const fs::path data = Folder();
    fs::create_directories(data / "progress");
    c.make(ProgressFile(data));
    // Opening a FIFO for reading normally blocks until somebody writes to it, so that case would
    // hang here if the level simply opened whatever stands at the path.
    Open(data);
    ASSERT_EQ(world->Errors().size(), 1u);
    EXPECT_NE(world->Errors()[0].find("cannot be read"), std::string::npos) << world->Errors()[0];
    EXPECT_NE(world->Errors()[0].find("not saved over"), std::string::npos);
    if (std::string(c.fault).find("searched") != std::string::npos)
      EXPECT_NE(world->Errors()[0].find("cannot be searched"), std::string::npos);
    EXPECT_EQ(Colours(ObjectColor::Current())[0], "white");
    world->engine().ForEachObject([&](GameObject* go) {
      if (auto* p = go->GetComponent<LevelProgress>()) p->Save();
    });
    engine::BackgroundWriter::Flush();
    world.reset();
    // Permissions come back before the checks, which need to reach and read the file themselves.
    // Cases that changed none have an empty undo, and calling an empty std::function would throw.
    if (c.undo) c.undo(ProgressFile(data));
    EXPECT_EQ(fs::symlink_status(ProgressFile(data)).type(), c.type);
    EXPECT_FALSE(fs::exists(ProgressFile(data).string() + ".corrupt"));
    if (c.needsUser) EXPECT_EQ(ReadAll(ProgressFile(data)), "{}");
  }
  if (root) std::printf("[ SKIPPED  ] the permission cases: root reads through permissions\n");
  // The folder and FIFO cases run for any user, so root tries two and everybody else four.
  EXPECT_GE(tried, 2);
}

TEST_F(LevelProgressTest, AFinishedLevelOpensAsANewPage) {
  Open(Folder());
  LevelProgress* progress = nullptr;
  world->engine().ForEachObject([&](GameObject* go) {
    if (auto* p = go->GetComponent<LevelProgress>()) progress = p;
  });
  ASSERT_NE(progress, nullptr);
  engine::Json state = progress->State();
  for (auto& o : state["objects"]) {
    o["finished"] = true;
    o["parts"] = engine::Json::array({"red"});
  }
  const fs::path data = world->dataPath();
  // The world is closed before the edited state is written, so its own saving cannot replace the
  // finished page. The data path was copied out beforehand because it is asked of the world.
  world.reset();
  std::ofstream(ProgressFile(data)) << state.dump();

  Open(data);
  EXPECT_TRUE(world->LogContains("LevelProgress: Forest was finished; it opens as a new page"));
  EXPECT_TRUE(world->Errors().empty()) << world->Errors().front();
  ASSERT_NE(ObjectColor::Current(), nullptr);
  EXPECT_EQ(ObjectColor::Current()->gameObject()->name(), "Mushroom");
  EXPECT_FALSE(ObjectColor::Current()->Finished());
  for (const auto& s : Colours(ObjectColor::Current())) EXPECT_EQ(s, "white");
}

// Leaving by the background or by quitting saves what a settle has not yet.
TEST_F(LevelProgressTest, TheBackgroundAndQuittingSaveAFillStillRunning) {
  for (bool quit : {false, true}) {
    SCOPED_TRACE(quit ? "quit" : "background");
    Open(Folder());
    ReachPaint();
    PartTouch* part = ObjectColor::Current()->Touches()[0].get();
    PickColour("green");
    Vector2 at;
    ASSERT_TRUE(PointOn(part, at));
    Tap(at);
    // The tap takes two steps, a tenth of a second of game time, and the fill must outlast it, or
    // the test would only show an ordinary save after a settled fill.
    ASSERT_TRUE(part->Running());
    EXPECT_FALSE(fs::exists(ProgressFile(world->dataPath())));  // nothing settled yet

    if (quit)
      engine::Application::Quit();
    else
      world->EnterBackground();  // the writer is flushed on the way out
    Open(Kill());
    EXPECT_EQ(Colours(ObjectColor::Current())[0], "green");
  }
}

TEST_F(LevelProgressTest, AColourNameThatIsNotUtf8IsSavedNotThrown) {
  Open(Folder());
  // The literal is split because d is a hex digit: written together, \xffd would be read as one
  // escape. The byte 0xFF cannot occur in valid UTF-8.
  ObjectColor::Current()->Touches()[0]->SetColor(
      "r\xff"
      "d");
  world->engine().ForEachObject([&](GameObject* go) {
    if (auto* p = go->GetComponent<LevelProgress>()) p->Save();
  });
  engine::BackgroundWriter::Flush();
  const auto j = engine::Json::parse(ReadAll(ProgressFile(world->dataPath())), nullptr, false);
  ASSERT_FALSE(j.is_discarded());
  EXPECT_EQ(j["objects"][0]["parts"][0],
            "r\xef\xbf\xbd"
            "d");  // U+FFFD
}

TEST_F(LevelProgressTest, TheScreenStaysOnWhileTheLevelIsPlayed) {
  // The flag belongs to the application, not to a world, so this also needs earlier tests in the
  // same process to have let go of it when their worlds closed.
  EXPECT_FALSE(engine::Application::keepScreenOn());
  Open(Folder());
  EXPECT_TRUE(engine::Application::keepScreenOn());
  world->LoadScene("Elsewhere", nullptr);
  world->Step();
  EXPECT_FALSE(engine::Application::keepScreenOn());
}

TEST(LevelProgressPath, OnlyAPlainLevelNameNamesAFile) {
  World world;
  EXPECT_EQ(LevelProgress::PathFor("Forest"),
            (world.dataPath() / "progress" / "Forest.json").string());
  // An empty path means that no file is named. The refused names include separators of either
  // kind, a leading dot and a drive-like colon, which could lead out of the progress folder or
  // make a hidden file.
  for (const char* bad : {"", "../Forest", "a/b", ".hidden", "C:x", "a\\b", ".."})
    EXPECT_EQ(LevelProgress::PathFor(bad), "") << bad;
}

// Recording and replaying input: the same events arrive in the same frames.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "engine/core/Time.h"
#include "engine/platform/InputRecorder.h"
#include "engine/platform/InputReplay.h"
#include "engine/testing/World.h"

using namespace engine;

namespace {

// Notes what Input shows each frame.
class InputLog : public Behaviour {
 public:
  // Must be set before the first update, because OnUpdate dereferences it unchecked. The scene
  // callbacks do so right after AddComponent.
  std::vector<std::string>* out = nullptr;
  void OnUpdate() override {
    // The frame number leads each line, so two logs match only if both worlds count frames alike.
    // A touch adds its finger, phase number and whole-pixel position, as in "t3/0@100,50".
    std::string s = std::to_string(Time::frameCount()) + ":";
    for (auto& t : Input::touches())
      s += " t" + std::to_string(t.fingerId) + "/" + std::to_string(static_cast<int>(t.phase)) +
           "@" + std::to_string(static_cast<int>(t.position.x)) + "," +
           std::to_string(static_cast<int>(t.position.y));
    if (Input::GetMouseButtonDown(0)) s += " mdown";
    if (Input::GetMouseButtonUp(0)) s += " mup";
    if (Input::GetButtonDown("Cancel")) s += " cancel";
    out->push_back(s);
  }
};

TEST(InputReplay, AReplayedRecordingGivesTheSameInputFrameByFrame) {
  InputRecorder rec;
  // The first argument is the frame. Frame 5 gets two events, the touch ending and the mouse
  // press, so the replay must also deliver several events in one frame.
  rec.Record(2, {InputState::Event::TouchEv, 3, TouchPhase::Began, false, {100, 50}});
  rec.Record(4, {InputState::Event::TouchEv, 3, TouchPhase::Moved, false, {120, 60}});
  rec.Record(5, {InputState::Event::TouchEv, 3, TouchPhase::Ended, false, {120, 60}});
  rec.Record(5, {InputState::Event::MouseButton, 0, {}, true, {10, 10}});
  rec.Record(6, {InputState::Event::MouseButton, 0, {}, false, {10, 10}});
  rec.Record(7, {InputState::Event::Key, static_cast<int>(KeyCode::Escape), {}, true, {}});

  // What a live session sees with the events pushed in those frames...
  std::vector<std::string> live, replayed;
  {
    // The inner scope destroys this world before the replay world is made, so the two sessions do
    // not overlap.
    engine::testing::World world;
    world.LoadScene("S",
                    [&](Scene&) { GameObject::New("L")->AddComponent<InputLog>()->out = &live; });
    for (int f = 1; f <= 8; ++f) {
      // Events for frame f are pushed just before step f, so that step's OnUpdate sees them.
      // Frames 1, 3 and 8 push nothing and show how the state carries on.
      for (auto& r : rec.events())
        if (r.frame == f) world.engine().input().Push(r.event);
      world.Step();
    }
  }
  // ...and what the replay of the saved file gives.
  engine::testing::World world;
  std::string path = (world.dataPath() / "session.json").string();
  ASSERT_TRUE(rec.Save(path, 1280, 720));
  // The module is added and loaded before the first step, otherwise events due in the early frames
  // could be missed.
  auto& replay = world.engine().AddModule<InputReplay>();
  ASSERT_TRUE(replay.Load(path));
  world.LoadScene("S",
                  [&](Scene&) { GameObject::New("L")->AddComponent<InputLog>()->out = &replayed; });
  // Eight steps match the live loop and run one frame past the last event, at frame 7.
  world.Step(8);
  EXPECT_EQ(replayed, live);
  EXPECT_TRUE(replay.finished());
  // Equal logs could both lack input, so this checks real content: index 1 is the second step,
  // where finger 3 began at 100,50.
  EXPECT_NE(live[1].find("t3/0@100,50"), std::string::npos) << live[1];
}

TEST(InputReplay, BadRecordingsAreReportedAndBadEventsSkipped) {
  engine::testing::World world;
  InputReplay replay;
  // Three ways to fail as a whole: JSON cut short, an events value that is no list, and a file
  // that does not exist. Each adds one error.
  EXPECT_FALSE(replay.LoadJson("{", "broken.json"));
  EXPECT_FALSE(replay.LoadJson("{\"events\": 3}", "notalist.json"));
  EXPECT_FALSE(replay.Load((world.dataPath() / "missing.json").string()));
  EXPECT_EQ(world.Errors().size(), 3u);
  world.ClearLog();
  // Loading succeeds although only the first event stands. The others have an unknown phase, a
  // frame given as text, an unknown type and a button out of range, which makes four errors.
  EXPECT_TRUE(replay.LoadJson(R"({"events": [
      {"frame": 1, "type": "touch", "finger": 0, "phase": "began", "x": 1, "y": 2},
      {"frame": 2, "type": "touch", "finger": 0, "phase": "wiggle", "x": 1, "y": 2},
      {"frame": "3", "type": "key", "key": 27, "down": true},
      {"frame": 4, "type": "teleport"},
      {"frame": 5, "type": "mouseButton", "button": 9, "down": true, "x": 0, "y": 0}]})",
                              "mixed.json"));
  EXPECT_EQ(replay.events().size(), 1u);
  ASSERT_EQ(world.Errors().size(), 4u);
  // The index in the message counts from zero, so /events/1 is the second entry, the one with
  // phase "wiggle".
  EXPECT_NE(world.Errors()[0].find("mixed.json' at /events/1"), std::string::npos)
      << world.Errors()[0];
}

TEST(InputReplay, FrameNumbersAndFileSizeAreBounded) {
  engine::testing::World world;
  InputReplay replay;
  std::string events;
  // The first value is the limit itself and is kept; the second is one past it. 2147483648 no
  // longer fits a signed 32-bit int, so narrowing before the range check could let a wrapped
  // number through.
  for (long long frame :
       {1000000LL, 1000001LL, 100000000LL, 2147483647LL, 2147483648LL, 9223372036854775807LL})
    events += (events.empty() ? "" : ",") + std::string(R"({"type": "key", "key": 27, "down": true,
                "frame": )") +
              std::to_string(frame) + "}";
  EXPECT_TRUE(replay.LoadJson(R"({"events": [)" + events + "]}", "far.json"));
  ASSERT_EQ(replay.events().size(), 1u);
  EXPECT_EQ(replay.lastFrame(), InputReplay::kMaxFrame);
  EXPECT_EQ(world.Errors().size(), 5u) << "one line per refused event";
  world.ClearLog();

  // Sparse: the size is refused before anything is read.
  const auto big = world.dataPath() / "big.json";
  std::ofstream(big) << "{}";
  // The temporary stream above closes at the end of its statement, so its two bytes are written
  // before the file is stretched to one byte over the limit.
  std::filesystem::resize_file(big, InputReplay::kMaxFileSize + 1);
  EXPECT_FALSE(replay.Load(big.string()));
  ASSERT_EQ(world.Errors().size(), 1u);
  EXPECT_NE(world.Errors()[0].find("too large"), std::string::npos) << world.Errors()[0];
}

// The seed a session ran with travels with its events; a bad one is one line
// and the events still stand.
TEST(InputReplay, TheRecordedSeedIsReadBackAndABadOneIsSaidOnce) {
  engine::testing::World world;
  InputRecorder rec;
  // The largest unsigned 32-bit value, which would be lost if the seed passed through a signed int
  // on its way to the file and back.
  rec.seed(4294967295u);
  rec.Record(1, {InputState::Event::Key, static_cast<int>(KeyCode::Escape), {}, true, {}});
  const std::string path = (world.dataPath() / "seeded.json").string();
  ASSERT_TRUE(rec.Save(path, 640, 360));
  InputReplay replay;
  ASSERT_TRUE(replay.Load(path));
  EXPECT_EQ(replay.recordedSeed(), 4294967295u);

  struct Case {
    const char* seed;  // the JSON value; "" leaves the key out
    bool kept;
    int errors;
  };
  // 0 is a real seed and must be told apart from no seed at all. 4294967296 is one past the
  // unsigned 32-bit range.
  const Case cases[] = {{"", false, 0},           {"0", true, 0},    {"-1", false, 1},
                        {"4294967296", false, 1}, {"1.5", false, 1}, {"\"7\"", false, 1}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.seed);
    world.ClearLog();
    // A non-empty seed becomes a key placed ahead of the events, for example "seed": -1, while an
    // empty one adds nothing.
    const std::string key = *c.seed ? std::string(R"("seed": )") + c.seed + ", " : "";
    ASSERT_TRUE(replay.LoadJson(
        "{" + key + R"("events": [{"frame": 1, "type": "key", "key": 27, "down": true}]})",
        "s.json"));
    // The same replay object loads every case, so a seed kept from an earlier load would show
    // here: the first case follows 4294967295, and -1 follows 0.
    EXPECT_EQ(replay.recordedSeed().has_value(), c.kept);
    EXPECT_EQ(replay.events().size(), 1u);
    ASSERT_EQ(static_cast<int>(world.Errors().size()), c.errors);
    if (c.errors) EXPECT_NE(world.Errors()[0].find("at /seed"), std::string::npos);
  }
}

}  // namespace

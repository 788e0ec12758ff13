// VideoPlayer on a small generated MP4: pictures into the texture, the sound
// into an AudioSource, and bad files refused with one line. Decoding runs on
// workers, so the tests step frames (with a moment for the workers) until
// what they wait for has happened.
#include "engine/video/VideoPlayer.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <fstream>
#include <iterator>
#include <thread>

#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/GameObject.h"
#include "engine/render/Texture2D.h"
#include "engine/testing/World.h"
#include "tests/engine/video/TestVideo.h"

using engine::Color;
using engine::VideoPlayer;

namespace {

struct Fixture {
  engine::testing::World world;
  VideoPlayer* vp = nullptr;
  engine::AudioSource* audio = nullptr;
  std::filesystem::path clip = world.dataPath() / "advert.mp4";

  /// Steps frames until done() (at most maxFrames), giving the workers a moment each.
  template <class F>
  bool StepUntil(F done, int maxFrames = 400) {
    for (int i = 0; i < maxFrames && !done(); ++i) {
      world.Step();
      std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    return done();
  }
  /// Steps about seconds of game time, giving the workers a moment each frame.
  void Play(float seconds) {
    const int frames = static_cast<int>(seconds * 60.0f + 0.5f);
    for (int i = 0; i < frames; ++i) {
      world.Step();
      std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
  }

  explicit Fixture(bool makeVideo = true) {
    if (makeVideo) {
      std::string why = fablewick::testing::WriteTestVideo(clip);
      // Fatal assertions cannot be used in a constructor, so a failed write is recorded and the
      // test goes on.
      EXPECT_EQ(why, "");
    }
    world.LoadScene("Video", [&](engine::Scene&) {
      auto* go = engine::GameObject::New("Screen");
      audio = go->AddComponent<engine::AudioSource>();
      // With this off, a playing source can only have been started by the video player.
      audio->playOnAwake = false;
      vp = go->AddComponent<VideoPlayer>();
      vp->SetTargetAudioSource(0, audio);
    });
  }
};

// The colour limits are wide because lossy encoding and the conversion from YUV shift the values a
// little.
bool Reddish(Color c) {
  return c.r > 0.7f && c.g < 0.3f && c.b < 0.3f;
}
bool Bluish(Color c) {
  return c.b > 0.7f && c.r < 0.3f && c.g < 0.3f;
}
bool Greenish(Color c) {
  return c.g > 0.6f && c.r < 0.4f && c.b < 0.4f;
}

}  // namespace

TEST(VideoPlayer, PrepareShowsTheFirstPictureUprightAndDecodesTheSound) {
  Fixture f;
  f.vp->url(f.clip.string());
  EXPECT_FALSE(f.vp->isPrepared());
  f.vp->Prepare();
  ASSERT_TRUE(f.StepUntil([&] { return f.vp->isPrepared(); }));
  ASSERT_TRUE(f.vp->texture());
  EXPECT_EQ(f.vp->width(), 64);
  EXPECT_EQ(f.vp->height(), 48);
  EXPECT_TRUE(Reddish(f.vp->texture()->GetPixel(32, 10)));
  // Rows run bottom to top: the picture's top band is the texture's last rows.
  EXPECT_TRUE(Greenish(f.vp->texture()->GetPixel(32, 46)));
  ASSERT_TRUE(f.vp->audioClip());
  EXPECT_EQ(f.vp->audioClip()->channels(), 1);
  EXPECT_NEAR(f.vp->audioClip()->length(), 1.0f, 0.1f);
  EXPECT_FALSE(f.vp->isPlaying());
}

TEST(VideoPlayer, PlayAdvancesWithGameTimePauseHoldsStopUnprepares) {
  Fixture f;
  f.vp->url("file://" + f.clip.string());
  f.vp->Play();  // prepares on demand, plays once prepared
  ASSERT_TRUE(f.StepUntil([&] { return f.vp->isPlaying(); }));
  f.world.Step();
  EXPECT_TRUE(f.audio->isPlaying());
  EXPECT_EQ(f.audio->clip(), f.vp->audioClip());
  f.Play(0.7f);
  EXPECT_TRUE(Bluish(f.vp->texture()->GetPixel(32, 10))) << "the second half of the clip";
  EXPECT_GE(f.vp->frame(), 8);
  f.vp->Pause();
  double held = f.vp->time();
  f.Play(0.2f);
  EXPECT_FALSE(f.vp->isPlaying());
  EXPECT_FALSE(f.audio->isPlaying());
  EXPECT_EQ(f.vp->time(), held);
  f.vp->Stop();
  EXPECT_FALSE(f.vp->isPrepared());
  EXPECT_FALSE(f.audio->isPlaying());
  EXPECT_TRUE(f.world.Errors().empty());
}

TEST(VideoPlayer, TheEndOfAClipWithoutLoopingStopsAndSaysSo) {
  Fixture f;
  int ends = 0;
  f.vp->loopPointReached.Add([&] { ++ends; });
  f.vp->url(f.clip.string());
  f.vp->Play();
  ASSERT_TRUE(f.StepUntil([&] { return f.vp->isPlaying(); }));
  f.Play(1.5f);
  EXPECT_FALSE(f.vp->isPlaying());
  EXPECT_EQ(ends, 1);
  EXPECT_EQ(f.vp->frame(), 12);
}

TEST(VideoPlayer, BadFilesAreOneErrorLineAndNeverPrepared) {
  Fixture f;
  std::ifstream in(f.clip, std::ios::binary);
  std::string whole((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  auto write = [&](const std::string& name, const std::string& bytes) {
    auto p = f.world.dataPath() / name;
    std::ofstream(p, std::ios::binary)
        .write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    return p.string();
  };
  struct Case {
    const char* name;
    std::string url;
  } cases[] = {
      {"missing", (f.world.dataPath() / "none.mp4").string()},
      {"not a video", write("text.mp4", "just some text, no video at all")},
      {"truncated", write("cut.mp4", whole.substr(0, whole.size() / 8))},
      {"empty", write("empty.mp4", "")},
      {"network url", "http://127.0.0.1:1/x.mp4"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    f.world.ClearLog();
    f.vp->url(c.url);
    f.vp->Prepare();
    f.vp->Play();
    f.StepUntil([&] { return !f.world.Errors().empty(); });
    f.Play(0.05f);
    EXPECT_FALSE(f.vp->isPrepared());
    EXPECT_FALSE(f.vp->isPlaying());
    EXPECT_GE(f.world.Errors().size(), 1u);
    EXPECT_LE(f.world.Errors().size(), 2u) << "Prepare and Play each say it once at most";
  }
}

namespace {

std::filesystem::path VideoCorpus() {
  return std::filesystem::path(FABLEWICK_TEST_DATA) / ".." / ".." / "tools" / "fuzz" / "corpus" /
         "video";
}

}  // namespace

// Every clip of the video fuzz corpus (among them the hostile ones written by
// WriteVideoCorpus below) prepares and plays to its end, or is refused with
// lines: never a crash nor a read outside a picture (run under ASan).
TEST(VideoPlayer, EveryCorpusClipPlaysOrIsRefusedWithoutACrash) {
  std::vector<std::filesystem::path> clips;
  for (const auto& e : std::filesystem::directory_iterator(VideoCorpus()))
    clips.push_back(e.path());
  std::sort(clips.begin(), clips.end());
  ASSERT_GE(clips.size(), 3u);
  Fixture f(false);
  for (const auto& clip : clips) {
    SCOPED_TRACE(clip.filename().string());
    f.world.ClearLog();
    f.vp->url(clip.string());
    f.vp->Play();
    f.StepUntil([&] { return f.vp->isPlaying() || !f.world.Errors().empty(); });
    f.StepUntil([&] { return !f.vp->isPlaying(); });
    EXPECT_FALSE(f.vp->isPlaying()) << "short clips end";
    f.vp->Stop();
    EXPECT_LE(f.world.Errors().size(), 2u);
  }
}

// What each hostile clip must come to.
TEST(VideoPlayer, FramesThatDoNotMatchTheStreamAreConvertedAgainOrLeftOut) {
  struct Case {
    const char* name;
    std::string (*write)(const std::filesystem::path&);
    bool prepares;
    int channels;      // of the clip's sound, 0 for none
    const char* line;  // part of the one error line, or null
  } cases[] = {
      {"stereo turning mono keeps playing in stereo", fablewick::testing::WriteChannelSwitchClip,
       true, 2, nullptr},
      {"shrinking pictures are left out", fablewick::testing::WriteShrinkingClip, true, 0,
       "pictures of 16x16 in a stream declared 1024x32 are left out"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    Fixture f(false);
    auto file = f.world.dataPath() / "hostile.clip";
    ASSERT_EQ(c.write(file), "");
    f.vp->url(file.string());
    f.vp->Play();
    f.StepUntil([&] { return f.vp->isPlaying() || !f.world.Errors().empty(); });
    EXPECT_EQ(f.vp->isPrepared(), c.prepares);
    if (c.prepares) {
      ASSERT_TRUE(f.StepUntil([&] { return !f.vp->isPlaying(); }));
      EXPECT_EQ(f.vp->audioClip() ? f.vp->audioClip()->channels() : 0, c.channels);
    }
    if (c.line) {
      ASSERT_EQ(f.world.Errors().size(), 1u);
      EXPECT_NE(f.world.Errors()[0].find(c.line), std::string::npos) << f.world.Errors()[0];
    } else {
      EXPECT_TRUE(f.world.Errors().empty()) << f.world.Errors()[0];
    }
  }
}

// Writes the hostile clips into the video fuzz corpus (run by hand:
// --gtest_also_run_disabled_tests --gtest_filter=VideoPlayer.DISABLED_WriteVideoCorpus).
TEST(VideoPlayer, DISABLED_WriteVideoCorpus) {
  std::filesystem::create_directories(VideoCorpus());
  EXPECT_EQ(fablewick::testing::WriteTestVideo(VideoCorpus() / "small.mp4", {16, 16, 4, 12, true}),
            "");
  EXPECT_EQ(fablewick::testing::WriteChannelSwitchClip(VideoCorpus() / "stereo-to-mono.ts"), "");
  EXPECT_EQ(fablewick::testing::WriteShrinkingClip(VideoCorpus() / "shrinking.mkv"), "");
}

// VideoPlayer on a small generated MP4: pictures into the texture, the sound
// into an AudioSource, and bad files refused with one line.
#include "engine/video/VideoPlayer.h"

#include <gtest/gtest.h>

#include <fstream>
#include <iterator>

#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/GameObject.h"
#include "engine/render/Texture2D.h"
#include "engine/testing/World.h"
#include "tests/engine/video/TestVideo.h"

using engine::Color;
using engine::VideoPlayer;

namespace {

// The world must be declared before the clip path, whose initializer asks it for the data folder.
struct Fixture {
  engine::testing::World world;
  VideoPlayer* vp = nullptr;
  engine::AudioSource* audio = nullptr;
  std::filesystem::path clip = world.dataPath() / "advert.mp4";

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
  // Setting the address alone prepares nothing; Prepare does the work, and the result is there
  // when it returns.
  f.vp->url(f.clip.string());
  EXPECT_FALSE(f.vp->isPrepared());
  f.vp->Prepare();
  ASSERT_TRUE(f.vp->isPrepared());
  ASSERT_TRUE(f.vp->texture());
  EXPECT_EQ(f.vp->width(), 64);
  EXPECT_EQ(f.vp->height(), 48);
  // Row 10 from the bottom is picture row 37, below the green band, which fills texture rows 36 to
  // 47.
  EXPECT_TRUE(Reddish(f.vp->texture()->GetPixel(32, 10)));
  // Rows run bottom to top: the picture's top band is the texture's last rows.
  EXPECT_TRUE(Greenish(f.vp->texture()->GetPixel(32, 46)));
  ASSERT_TRUE(f.vp->audioClip());
  EXPECT_EQ(f.vp->audioClip()->channels(), 1);
  // Twelve frames at 12 per second last one second; the tolerance covers the sound's last, partly
  // surplus frame.
  EXPECT_NEAR(f.vp->audioClip()->length(), 1.0f, 0.1f);
  EXPECT_FALSE(f.vp->isPlaying());
}

TEST(VideoPlayer, PlayAdvancesWithGameTimePauseHoldsStopUnprepares) {
  Fixture f;
  f.vp->url("file://" + f.clip.string());
  f.vp->Play();  // prepares on demand
  ASSERT_TRUE(f.vp->isPlaying());
  f.world.Step();
  EXPECT_TRUE(f.audio->isPlaying());
  EXPECT_EQ(f.audio->clip(), f.vp->audioClip());
  // At 12 frames per second, 0.7 seconds is 8.4 frames, past the change to blue at frame 6.
  f.world.StepSeconds(0.7f);
  EXPECT_TRUE(Bluish(f.vp->texture()->GetPixel(32, 10))) << "the second half of the clip";
  EXPECT_GE(f.vp->frame(), 8);
  f.vp->Pause();
  double held = f.vp->time();
  f.world.StepSeconds(0.2f);
  EXPECT_FALSE(f.vp->isPlaying());
  EXPECT_FALSE(f.audio->isPlaying());
  // An exact comparison is right here, as a paused clock must not move at all.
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
  // The clip ends after one second, so the remaining half second would reveal a repeated end
  // event.
  f.world.StepSeconds(1.5f);
  EXPECT_FALSE(f.vp->isPlaying());
  EXPECT_EQ(ends, 1);
  // The last picture has index 11, so 12 stands for the end of the clip.
  EXPECT_EQ(f.vp->frame(), 12);
}

TEST(VideoPlayer, BadFilesAreOneErrorLineAndNeverPrepared) {
  Fixture f;
  std::ifstream in(f.clip, std::ios::binary);
  std::string whole((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  // The temporary stream closes at the end of its statement, so the bytes are on disk before the
  // path is returned.
  auto write = [&](const std::string& name, const std::string& bytes) {
    auto p = f.world.dataPath() / name;
    std::ofstream(p, std::ios::binary)
        .write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    return p.string();
  };
  // The truncated case keeps the first eighth of the good clip, which loses the index that FFmpeg
  // writes at the end of an MP4.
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
    // One player serves all the cases, so the log is emptied to count only this case's errors.
    f.world.ClearLog();
    f.vp->url(c.url);
    f.vp->Prepare();
    f.vp->Play();
    f.world.Step(2);
    EXPECT_FALSE(f.vp->isPrepared());
    EXPECT_FALSE(f.vp->isPlaying());
    EXPECT_GE(f.world.Errors().size(), 1u);
    EXPECT_LE(f.world.Errors().size(), 2u) << "Prepare and Play each say it once at most";
  }
}

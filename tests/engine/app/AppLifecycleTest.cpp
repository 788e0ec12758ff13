// The app's life on a phone as the test world simulates the platform's
// events: the background stops frames and sound and saves, the foreground
// resumes where it stopped, low memory drops what can be loaded again.
#include "engine/app/AppLifecycle.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "engine/assets/AssetDatabase.h"
#include "engine/assets/TextAsset.h"
#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioModule.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/Time.h"
#include "engine/services/PlayerPrefs.h"
#include "engine/testing/World.h"

using engine::AppLifecycle;
using engine::GameObject;
using engine::testing::World;

namespace {

// Records the pause calls it gets and counts its updates.
class PauseSpy : public engine::Behaviour {
 public:
  // The count lets the test tell a frozen behaviour from a running one, since calls alone only
  // shows that a notice arrived.
  void OnUpdate() override { ++updates; }
  void OnApplicationPause(bool paused) override { calls.push_back(paused); }
  std::vector<bool> calls;
  int updates = 0;
};

}  // namespace

TEST(AppLifecycle, TheBackgroundStopsFramesAndSoundAndTheForegroundResumesThem) {
  World world;
  PauseSpy* spy = nullptr;
  engine::AudioSource* source = nullptr;
  world.LoadScene("Life", [&](engine::Scene&) {
    auto* go = GameObject::New("Speaker");
    spy = go->AddComponent<PauseSpy>();
    source = go->AddComponent<engine::AudioSource>();
    // With automatic play off, the only start is the Play() call below, once the scene is loaded.
    source->playOnAwake = false;
    // 44100 * 4 samples at 44100 Hz is four seconds of mono, long enough that the clip does not
    // run out during the steps below.
    auto clip = engine::AudioClip::Create("hum", 44100 * 4, 1, 44100);
    source->clip(clip);
  });
  source->Play();
  world.Step(30);
  auto* audio = world.engine().GetModule<engine::AudioModule>();
  const int frames = engine::Time::frameCount();
  const float played = source->time();
  const double gameTime = engine::Time::time();
  // Without real progress here the later checks for an unchanged position would also pass for a
  // sound that never started.
  ASSERT_GT(played, 0.3f);

  world.EnterBackground();
  // The pause call arrives inside EnterBackground itself, with no Step in between.
  EXPECT_EQ(spy->calls, std::vector<bool>{true});
  EXPECT_TRUE(audio->device().suspended());
  EXPECT_EQ(audio->device().stats().suspends, 1);
  const int updates = spy->updates;
  // Sixty steps while paused must leave the frame count, the updates and the play position at the
  // values captured above.
  world.Step(60);
  EXPECT_EQ(engine::Time::frameCount(), frames);
  EXPECT_EQ(spy->updates, updates);
  EXPECT_FLOAT_EQ(source->time(), played);
  // The source still counts as playing while its position stands still, so the return needs no
  // second Play().
  EXPECT_TRUE(source->isPlaying());
  world.EnterBackground();  // a second notice changes nothing
  EXPECT_EQ(spy->calls.size(), 1u);

  world.EnterForeground();
  // A single false follows a single true, so the repeated background notice did not have to be
  // undone twice.
  EXPECT_EQ(spy->calls, (std::vector<bool>{true, false}));
  EXPECT_FALSE(audio->device().suspended());
  world.Step(6);
  // Only the six steps after the return count; the sixty taken in the background add nothing.
  EXPECT_EQ(engine::Time::frameCount(), frames + 6);
  EXPECT_GT(spy->updates, updates);
  // Sound and game time go on from where they stopped, not from the wall clock.
  EXPECT_NEAR(source->time(), played + 6 * world.deltaTime(), 1e-3);
  EXPECT_NEAR(engine::Time::time(), gameTime + 6 * world.deltaTime(), 1e-4);
  EXPECT_TRUE(world.LogContains("Entering the background"));
  EXPECT_TRUE(world.LogContains("Back from the background"));
}

TEST(AppLifecycle, TheBackgroundSavesTheSettings) {
  World world;
  engine::PlayerPrefs::SetInt("shown", 1);
  // The file must be missing first, or finding it after EnterBackground would not prove that the
  // pause wrote it.
  ASSERT_FALSE(std::filesystem::exists(engine::PlayerPrefs::path()));
  world.EnterBackground();
  EXPECT_FALSE(engine::PlayerPrefs::dirty());
  EXPECT_TRUE(std::filesystem::exists(engine::PlayerPrefs::path()));
}

TEST(AppLifecycle, InputWaitsOutTheBackground) {
  World world;
  world.LoadScene("Life", nullptr);
  world.Step();
  world.EnterBackground();
  world.KeyDown(engine::KeyCode::Space);
  // If one of these steps consumed the key press, its down edge would be gone by the first frame
  // after the return.
  world.Step(3);
  world.EnterForeground();
  world.Step();
  EXPECT_TRUE(engine::Input::GetKeyDown(engine::KeyCode::Space));
}

TEST(AppLifecycle, LowMemoryDropsOnlyTheAssetsNothingHolds) {
  World world;
  auto& db = *world.engine().GetModule<engine::AssetDatabase>();
  auto held = db.Load<engine::TextAsset>("resources/TranslationsAsset.json");
  auto loose = db.Load<engine::TextAsset>("scenes/index.json");
  ASSERT_TRUE(held && loose);
  const engine::TextAsset* was = loose.get();
  // The database's cache is now all that keeps this asset, while held still shares the other,
  // hence the count of 1 in the log.
  loose.reset();
  world.LowMemory();
  EXPECT_TRUE(world.LogContains("Low memory: 1 cached assets dropped"));
  EXPECT_EQ(db.Load<engine::TextAsset>("resources/TranslationsAsset.json"), held);  // kept
  // Asked before the reload below, because a new asset could be given the same address. The raw
  // pointer serves only as a lookup key.
  EXPECT_EQ(db.PathOf(was), "");                                                    // forgotten
  EXPECT_TRUE(db.Load<engine::TextAsset>("scenes/index.json"));                     // loads again
}

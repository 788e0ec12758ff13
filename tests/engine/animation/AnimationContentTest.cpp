// Animation, particle and audio components authored in a scene file, with
// their controller, clip and sound assets referenced by content path.
#include <gtest/gtest.h>

#include <sndfile.h>
#include <cmath>

#include "engine/animation/Animator.h"
#include "engine/assets/ContentReader.h"
#include "engine/assets/SceneLoader.h"
#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioSource.h"
#include "engine/particles/ParticleSystem.h"
#include "engine/testing/World.h"
#include "tests/engine/assets/ContentFixture.h"

using engine::GameObject;
using engine::Json;
using engine::testing::World;

namespace {

// Writes a mono 16-bit WAV with a constant level of 0.25. With one channel a frame is one sample,
// so the length in seconds is frames / 8000.
void WriteTone(const std::filesystem::path& file, int frames) {
  std::filesystem::create_directories(file.parent_path());
  SF_INFO info{};
  info.samplerate = 8000;
  info.channels = 1;
  info.format = SF_FORMAT_WAV | SF_FORMAT_PCM_16;
  SNDFILE* f = sf_open(file.string().c_str(), SFM_WRITE, &info);
  // A fatal assertion returns from this helper only; the calling test goes on with a failure
  // recorded.
  ASSERT_NE(f, nullptr);
  std::vector<float> data(frames, 0.25f);
  sf_writef_float(f, data.data(), frames);
  sf_close(f);
}

// Builds the parsed JSON as a scene without a scene file on disk; the path given to the reader
// just stands for its source. Returns the object of a transform found in the scene, which is
// unambiguous because the scenes here hold one object.
GameObject* Load(World& world, const Json& scene) {
  world.LoadScene("Authored", [&](engine::Scene& s) {
    engine::ContentReader r("scenes/authored.scene.json");
    engine::SceneLoader::BuildScene(scene, s, r);
  });
  return engine::FindObjectOfType<engine::Transform>()->gameObject();
}

}  // namespace

// Follows one authored object from JSON to running components: the asset files are written first,
// then the scene that refers to them by content path, and then each component is checked in turn.
TEST(AnimationContent, ASceneFileBringsControllersClipsParticlesAndSounds) {
  fixture::ContentDir content;
  content.Write("anim/grow.anim.json", Json::parse(R"({"curves": [{"property": "localScale",
      "keys": [{"time": 0, "value": [1, 1, 1]}, {"time": 1, "value": [3, 3, 3]}]}]})"));
  // Still has no clip and leads to Grow on the trigger, so the scale can change only after
  // SetTrigger.
  content.Write("anim/tree.controller.json", Json::parse(R"({
      "parameters": [{"name": "Grow", "type": "Trigger"}],
      "layers": [{"states": [
        {"name": "Still", "transitions": [{"to": "Grow",
                                           "conditions": [{"parameter": "Grow"}]}]},
        {"name": "Grow", "clip": "anim/grow.anim.json"}]}]})"));
  // 4000 frames at 8000 per second make a sound of 0.5 s.
  WriteTone(content.path() / "sounds/rustle.wav", 4000);
  World world;
  GameObject* tree = Load(world, Json::parse(R"({"objects": [{"name": "Tree", "components": [
      {"type": "Animator", "fields": {"runtimeAnimatorController": "anim/tree.controller.json"}},
      {"type": "ParticleSystem", "fields": {
         "main": {"startLifetime": [1, 2], "startColor": "#FF0000", "loop": false, "duration": 1},
         "emission": {"rateOverTime": 0, "bursts": [{"time": 0, "count": 12}]}}},
      {"type": "AudioSource", "fields": {"clip": "sounds/rustle.wav", "pitch": 2,
                                         "playOnAwake": false, "rolloffMode": "Linear"}}]}]})"));
  // Load errors are checked first, so a bad path or field shows its message here.
  ASSERT_TRUE(world.Errors().empty()) << world.Errors()[0];
  ASSERT_NE(tree, nullptr);

  auto* animator = tree->GetComponent<engine::Animator>();
  ASSERT_NE(animator, nullptr);
  ASSERT_NE(animator->runtimeAnimatorController(), nullptr);
  animator->SetTrigger("Grow");
  world.StepSeconds(0.5f);
  EXPECT_TRUE(animator->GetCurrentAnimatorStateInfo(0).IsName("Grow"));
  // The scale goes from 1 to 3 in one second, so after 0.5 s it is near 2; the tolerance leaves
  // room for the frame on which the transition happens.
  EXPECT_NEAR(tree->transform()->localScale().x, 2.f, 0.1f);

  auto* ps = tree->GetComponent<engine::ParticleSystem>();
  ASSERT_NE(ps, nullptr);
  // With a rate of 0 all particles come from the burst of 12, and the shortest lifetime of 1 s has
  // not run out after 0.5 s.
  EXPECT_EQ(ps->particleCount(), 12);
  EXPECT_EQ(ps->particles()[0].startColor, engine::Color(1, 0, 0, 1));
  // A two-number array is read as a range between two constants.
  EXPECT_EQ(ps->main().startLifetime.mode, engine::ParticleSystem::MinMaxCurve::Mode::TwoConstants);

  auto* source = tree->GetComponent<engine::AudioSource>();
  ASSERT_NE(source, nullptr);
  ASSERT_NE(source->clip(), nullptr);
  EXPECT_FLOAT_EQ(source->clip()->length(), 0.5f);
  EXPECT_EQ(source->rolloffMode, engine::AudioRolloffMode::Linear);
  source->Play();
  // At pitch 2 the 0.5 s sound lasts 0.25 s: it is still playing at 0.2 s and has ended by 0.3 s.
  world.StepSeconds(0.2f);
  EXPECT_TRUE(source->isPlaying());
  world.StepSeconds(0.1f);
  EXPECT_FALSE(source->isPlaying());
}

// The failed reference costs one logged error, while the object and its Animator are still built.
TEST(AnimationContent, AMissingControllerFileIsOneErrorAndTheAnimatorStaysEmpty) {
  fixture::ContentDir content;
  World world;
  GameObject* go = Load(world, Json::parse(R"({"objects": [{"name": "Lost", "components": [
      {"type": "Animator", "fields": {"runtimeAnimatorController": "anim/none.controller.json"}}]}]})"));
  EXPECT_EQ(world.Errors().size(), 1u);
  ASSERT_NE(go, nullptr);
  auto* animator = go->GetComponent<engine::Animator>();
  ASSERT_NE(animator, nullptr);
  EXPECT_EQ(animator->runtimeAnimatorController(), nullptr);
  // Setting a trigger without a controller must be harmless too.
  animator->SetTrigger("Grow");
  world.Step(2);  // nothing to run, nothing breaks
}

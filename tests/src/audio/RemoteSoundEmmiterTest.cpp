/*
 * Checks the component that plays sounds for a scene object, first through direct calls and then
 * through the type registry by method name. Success is read from the number of voices the audio
 * device has started, and from the playing source found among the global emitter's children.
 */
#include "src/audio/RemoteSoundEmmiter.h"

#include <gtest/gtest.h>

#include "engine/assets/SceneLoader.h"
#include "engine/assets/TypeRegistry.h"
#include "engine/audio/AudioModule.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/Transform.h"
#include "engine/testing/World.h"
#include "src/Registration.h"
#include "src/audio/GlobalSoundEmmiter.h"
#include "tests/src/audio/AudioTestKit.h"

using Corvale::Tools::GlobalSoundEmmiter;
using Corvale::Tools::RemoteSoundEmmiter;
using engine::GameObject;
using engine::testing::World;

namespace {
// Returns a running total, not the number of voices sounding now. Without an open device it gives
// 0, so an expected count fails instead of reading the stats of a closed device.
int VoicesStarted(World& world) {
  auto* m = world.engine().GetModule<engine::AudioModule>();
  return m->deviceOpen() ? m->device().stats().voicesStarted : 0;
}
}  // namespace

TEST(RemoteSoundEmmiter, PreventRepeatSkipsOnlyTheSameClipTwiceInARow) {
  struct Case {
    bool preventRepeat;
    int played;
  };
  for (Case c : {Case{true, 3}, Case{false, 4}}) {
    SCOPED_TRACE(c.preventRepeat);
    Corvale::RegisterAllTypes();
    World world;
    RemoteSoundEmmiter* remote = nullptr;
    world.LoadScene("Remote", [&](engine::Scene&) {
      remote = GameObject::New("Speaker")->AddComponent<RemoteSoundEmmiter>();
    });
    remote->preventRepeat = c.preventRepeat;
    auto a = audiotest::Tone("A", 0.05f);
    auto b = audiotest::Tone("B", 0.05f, 660);
    // With preventRepeat the second A is skipped, but the last A plays because B came between: 3
    // voices. Without it all 4 play.
    for (const auto& clip : {a, a, b, a}) {
      remote->PlayAudio3D(clip);
      world.Step(10);  // far apart: each has ended before the next
    }
    EXPECT_EQ(VoicesStarted(world), c.played);
  }
}

// Bound by name, as a UI or animation event calls it.
TEST(RemoteSoundEmmiter, AuthoredBankRequestPlaysFromItsObject) {
  Corvale::RegisterAllTypes();
  World world;
  engine::Scene& scene = world.LoadScene("Remote", nullptr);
  ASSERT_TRUE(engine::SceneLoader::LoadFile("scenes/tests/SoundFeedback.scene.json", scene))
      << ::testing::PrintToString(world.Errors());
  auto* remote = engine::FindObjectOfType<RemoteSoundEmmiter>();
  ASSERT_NE(remote, nullptr);
  auto& reg = engine::TypeRegistry::Instance();
  ASSERT_TRUE(reg.Invoke(*remote, "PlayAudioBank", {}));
  world.Step();
  GlobalSoundEmmiter* e = GlobalSoundEmmiter::Instance();
  // Invoke is used only for its success flag here, so the lent source has to be found by looking
  // for the emitter's child that is playing.
  engine::AudioSource* lent = nullptr;
  for (engine::Transform* t : e->transform()->children())
    if (auto* s = t->gameObject()->GetComponent<engine::AudioSource>(); s && s->isPlaying())
      lent = s;
  ASSERT_NE(lent, nullptr);
  EXPECT_EQ(lent->clip()->name(), "chime");
  EXPECT_FLOAT_EQ(lent->pitch, 1.5f);
  EXPECT_EQ(lent->transform()->position(), engine::Vector3(3, 0, 0));

  const auto path = engine::CallArgument::String("sounds/pop.wav");
  EXPECT_TRUE(reg.Invoke(*remote, "PlayAudio3D", path));
  EXPECT_TRUE(reg.Invoke(*remote, "PlayAudio3D", path));
  world.Step();
  // The chime is one voice and the two calls for the same pop clip add only one more.
  EXPECT_EQ(VoicesStarted(world), 2);
  EXPECT_TRUE(world.Errors().empty()) << world.Errors().front();
}

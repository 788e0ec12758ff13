/*
 * Checks the movements, sounds and particles an object plays as feedback to a touch. StartCase
 * takes an effect as Data or by its index in effects, and runs it frame by frame on a shared
 * holder, with at most one effect of each kind per object. An effect that ends puts the object
 * back exactly at its resting position, rotation or scale. The worlds advance by a fixed frame
 * time, so expected values follow from the number of steps. Tests that build a world register the
 * types first.
 */
#include "src/input/TouchCovfefe.h"

#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>

#include "engine/assets/SceneLoader.h"
#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioDevice.h"
#include "engine/audio/AudioModule.h"
#include "engine/audio/NullAudioDevice.h"
#include "engine/core/Input.h"
#include "engine/core/Transform.h"
#include "engine/particles/ParticleSystem.h"
#include "engine/particles/ParticleSystemRenderer.h"
#include "engine/render/Material.h"
#include "engine/testing/World.h"
#include "src/Registration.h"
#include "src/foundation/CoroutineHolder.h"
#include "src/foundation/GameActions.h"
#include "src/input/ITouchable.h"

using Corvale::Tools::CoroutineHolder;
using Corvale::Tools::GameActions;
using Corvale::Tools::TouchCovfefe;
using engine::GameObject;
using engine::Vector3;
using engine::testing::World;
using Kind = TouchCovfefe::EMovement;

namespace {

// valueMax is read according to the movement: degrees for a rotation, but a factor of the resting
// scale for a scale effect, so 0.5 on a resting scale of 2 aims at 1.
TouchCovfefe::Data Effect(Kind k, Vector3 valueMax, float time, int movementQt) {
  TouchCovfefe::Data d;
  d.movement = k;
  d.valueMax = valueMax;
  d.time = time;
  d.movementQt = movementQt;
  return d;
}

// The position is set before the component is added, so that the component finds it as the resting
// place. The scene owns the object, and the returned pointer is valid only while the object lives.
TouchCovfefe* MakeObject(World& world, Vector3 position = Vector3(0)) {
  TouchCovfefe* c = nullptr;
  world.LoadScene("Feedback", [&](engine::Scene&) {
    GameObject* go = GameObject::New("Toy");
    go->transform()->localPosition(position);
    c = go->AddComponent<TouchCovfefe>();
  });
  return c;
}

// Touch events reach their listeners at the end of the frame; start effects there too.
void AtEndOfFrame(std::function<void()> fn) {
  // fn runs during a later Step, so whatever it captures by reference must still exist then. An
  // effect started this way has already advanced by one frame time when that Step returns.
  CoroutineHolder::HoldCoroutine(GameActions::WaitEndOfFrame(std::move(fn)));
}

// Euler angles come back as 0 to 360. Mapping them to -180 to 180 turns 350 into -10, so a swing
// past rest shows as a negative angle.
float ZAngle(const TouchCovfefe* c) {
  float z = c->transform()->eulerAngles().z;
  return z > 180 ? z - 360 : z;
}

}  // namespace

TEST(TouchCovfefe, RotationBouncesFromItsPeakAndEndsExactlyAtRest) {
  Corvale::RegisterAllTypes();
  World world;  // 60 frames per second
  TouchCovfefe* c = MakeObject(world);
  AtEndOfFrame([c] { c->StartCase(Effect(Kind::rotation, {0, 0, 30}, 1, 1)); });
  world.Step();
  // 30 * 2.7^(-5/60) * cos(10/3600)
  EXPECT_NEAR(ZAngle(c), 27.6f, 0.05f);
  // Starts above the 30 degree peak, so the first angle measured replaces it.
  float lowest = 90;
  int frames = 1;
  // The limit of 100 frames keeps an effect that never ends from hanging the test.
  while (c->Running(Kind::rotation) && frames < 100) {
    world.Step();
    ++frames;
    lowest = std::min(lowest, ZAngle(c));
  }
  EXPECT_LT(lowest, -1.0f);  // it swings back past rest
  // One second is 60 frames, plus the one already counted before the loop. Summing 1/60 in
  // floating point can move the end by a frame, hence the tolerance of 1.
  EXPECT_NEAR(frames, 61, 1);
  // Compared exactly, because the formula alone doesn't reach rest: at the end up to 30 * 2.7^-5,
  // about 0.2 degrees, is left. The effect has to write the resting rotation itself.
  EXPECT_EQ(c->transform()->rotation(), engine::Quaternion(1, 0, 0, 0));
}

// A frame step that lands exactly on the effect's time must still end at rest.
TEST(TouchCovfefe, EffectLandingExactlyOnItsTimeEndsAtRest) {
  Corvale::RegisterAllTypes();
  World::Options o;
  o.deltaTime = 0.125f;  // 4 steps make exactly 0.5
  World world(o);
  TouchCovfefe* c = MakeObject(world, {1, 2, 3});
  AtEndOfFrame([c] {
    c->StartCase(Effect(Kind::translation, {0, 5, 0}, 0.5f, 1));
    c->StartCase(Effect(Kind::rotation, {0, 0, 30}, 0.5f, 1));
  });
  // Four steps reach 0.5; the other two leave room for the start at the end of a frame and for the
  // finish.
  world.Step(6);
  EXPECT_FALSE(c->Running(Kind::translation));
  EXPECT_EQ(c->transform()->localPosition(), Vector3(1, 2, 3));
  EXPECT_EQ(c->transform()->rotation(), engine::Quaternion(1, 0, 0, 0));
}

TEST(TouchCovfefe, SecondScaleEffectOfAFrameReplacesTheFirstAndZNeverChanges) {
  Corvale::RegisterAllTypes();
  World world;
  TouchCovfefe* c = MakeObject(world);
  c->transform()->localScale({2, 2, 2});
  // The component took its resting scale when it was added, while the scale was still 1. Without
  // this call the effects would work from 1 and return to it.
  c->OnCreate();  // take the new resting scale
  const auto second = Effect(Kind::scale, {0.5f, 3, 9}, 1, 2);
  AtEndOfFrame([&] {
    c->StartCase(Effect(Kind::scale, {3, 0.2f, 9}, 1, 1));
    c->StartCase(second);
  });
  const float dt = world.deltaTime();
  for (int k = 1; k <= 20; ++k) {
    world.Step();
    // The effect lasts 1 second, so the seconds elapsed are also its progress from 0 to 1.
    const float p = k * dt;
    const Vector3 s = c->transform()->localScale();
    // With a resting scale of 2 the peaks are 2 * 0.5 = 1 for x and 2 * 3 = 6 for y. A first
    // effect still running would write its own values over these.
    ASSERT_NEAR(s.x, TouchCovfefe::FullControle(2, 2 * 0.5f, p, 2), 1e-4f) << k;
    ASSERT_NEAR(s.y, TouchCovfefe::FullControle(2, 2 * 3.0f, p, 2), 1e-4f) << k;
    ASSERT_EQ(s.z, 2.0f) << k;
  }
  world.StepSeconds(1);
  EXPECT_FALSE(c->Running(Kind::scale));
  EXPECT_EQ(c->transform()->localScale(), Vector3(2, 2, 2));
}

TEST(TouchCovfefe, ZeroTimeRestsAtOnceAndStopDoesNotEndEffects) {
  Corvale::RegisterAllTypes();
  World world;
  TouchCovfefe* c = MakeObject(world, {0, 1, 0});
  // With a time of 0 there is no progress to divide out, so the object must be at rest as soon as
  // the call returns.
  c->StartCase(Effect(Kind::translation, {0, 9, 0}, 0, 3));
  EXPECT_EQ(c->transform()->localPosition(), Vector3(0, 1, 0));
  world.Step();
  EXPECT_FALSE(c->Running(Kind::translation));

  c->StartCase(Effect(Kind::translation, {0, 9, 0}, 1, 1));
  // Stop puts the object back at rest for the moment, but the running effect writes its position
  // again in the next frame.
  c->Stop();
  EXPECT_EQ(c->transform()->localPosition(), Vector3(0, 1, 0));
  world.Step();
  // A bounce begins at its peak, so a single frame already takes the object far from its resting
  // height of 1.
  EXPECT_GT(c->transform()->localPosition().y, 5.0f);  // still running
  EXPECT_TRUE(c->Running(Kind::translation));
  // Three kinds run side by side.
  c->StartCase(Effect(Kind::rotation, {0, 0, 30}, 1, 1));
  c->StartCase(Effect(Kind::scale, {2, 2, 1}, 1, 1));
  EXPECT_TRUE(c->Running(Kind::translation) && c->Running(Kind::rotation) &&
              c->Running(Kind::scale));
}

TEST(TouchCovfefe, FormulasStartAndSettleWhereTheySay) {
  EXPECT_FLOAT_EQ(TouchCovfefe::Bounce(1, 5, 0, 3), 5);
  // With a last argument of 0 there is no swing, only the decay: 1 + 4 * 2.7^-5 is about 1.03, so
  // Bounce itself ends slightly off rest. FullControle starts and ends at rest.
  EXPECT_NEAR(TouchCovfefe::Bounce(1, 5, 1, 0), 1 + 4 * std::pow(2.7f, -5.0f), 1e-5f);
  EXPECT_FLOAT_EQ(TouchCovfefe::FullControle(1, 5, 0, 2), 1);
  EXPECT_NEAR(TouchCovfefe::FullControle(1, 5, 1, 2), 1, 1e-5f);
  // a quarter swing with m = 1: amplitude shrunk by a quarter
  EXPECT_NEAR(TouchCovfefe::FullControle(0, 4, 0.25f, 1), 3, 1e-5f);
}

namespace {
// A touchable that answers a press with the object's feedback, as a
// free-play reaction does: the tap goes through the touch manager's hit test.
class TapFeedback : public engine::Behaviour, public Corvale::Tools::ITouchable {
 public:
  int IdInterraction() const override { return -1; }
  bool Enabled() const override { return enabled(); }
  void Enabled(bool value) override { enabled(value); }
  // Plays the first effect, sound and particle of the TouchCovfefe on the same object, which must
  // therefore be there and have an entry in each of its three arrays.
  void OnPress(Corvale::Tools::PointerData::Ptr) override {
    auto* c = GetComponent<TouchCovfefe>();
    c->StartCase(0);
    c->StartAudio(0);
    c->StartParticle(0);
  }
};

}  // namespace

TEST(TouchCovfefe, TapInAuthoredSceneIsHeardRenderedToWav) {
  Corvale::RegisterAllTypes();
  World world;
  auto wav = world.dataPath() / "tap.wav";
  engine::AudioDevice::Options o;
  o.kind = engine::AudioDevice::Kind::Loopback;
  o.wavOut = wav.string();
  auto device = engine::AudioDevice::Open(o);
  ASSERT_EQ(device->kind(), engine::AudioDevice::Kind::Loopback) << "no loopback device";
  auto* audio = world.engine().GetModule<engine::AudioModule>();
  // Hands the device over to the audio module, and device is empty afterwards. This comes before
  // the scene loads, so the tap's sound goes into the file.
  audio->UseDevice(std::move(device));

  engine::Scene& scene = world.LoadScene("SoundFeedback", nullptr);
  ASSERT_TRUE(engine::SceneLoader::LoadFile("scenes/tests/SoundFeedback.scene.json", scene));
  ASSERT_TRUE(world.Errors().empty()) << world.Errors().front();
  GameObject* toy = world.Find("Mushroom");
  ASSERT_NE(toy, nullptr);
  toy->AddComponent<TapFeedback>();
  world.Step(5);

  auto* c = toy->GetComponent<TouchCovfefe>();
  // A tap beside the toy hits nothing.
  world.TouchDown(0, {20, 20});
  // Down and up are each given a frame of their own, so the press is handled before the release
  // arrives.
  world.Step();
  world.TouchUp(0, {20, 20});
  world.Step();
  EXPECT_FALSE(c->Running(Kind::rotation));
  // The camera looks straight at the toy: the middle of the screen hits it.
  world.TouchDown(0, {640, 360});
  world.Step();
  world.TouchUp(0, {640, 360});
  world.Step();
  EXPECT_TRUE(c->Running(Kind::rotation));
  ASSERT_EQ(toy->transform()->children().size(), 1u);
  GameObject* sparkle = toy->transform()->children()[0]->gameObject();
  EXPECT_EQ(sparkle->name(), "Sparkle");
  auto* burst = sparkle->GetComponent<engine::ParticleSystem>();
  ASSERT_NE(burst, nullptr);
  EXPECT_GT(burst->particleCount(), 0);
  auto* look = sparkle->GetComponent<engine::ParticleSystemRenderer>();
  ASSERT_NE(look, nullptr);
  EXPECT_NE(look->sharedMaterial(), nullptr);  // the particle renderer's authored material
  // The Ref turns false once the object is destroyed, whereas the raw sparkle pointer would be
  // left dangling and couldn't be tested.
  engine::Ref<GameObject> sparkleRef(sparkle);
  // The burst moves with its parent.
  toy->transform()->position({2, 0.5f, 4});
  EXPECT_EQ(sparkle->transform()->position(), Vector3(2, 0.5f, 4));
  // The two waits enclose the end of the burst: it still exists after 3.8 more seconds and is gone
  // after 4.1.
  world.StepSeconds(3.8f);
  EXPECT_TRUE(sparkleRef);
  world.StepSeconds(0.3f);
  EXPECT_FALSE(sparkleRef);
  // Without a parent: at the given world position, identity rotation.
  toy->transform()->rotation(engine::Euler(10, 20, 30));
  // The toy has just been turned, so a rotation taken over from it would show up in the identity
  // check.
  GameObject* loose = c->StartParticle(0, Vector3(1, 2, 3));
  ASSERT_NE(loose, nullptr);
  EXPECT_EQ(loose->transform()->parent(), nullptr);
  EXPECT_EQ(loose->transform()->position(), Vector3(1, 2, 3));
  EXPECT_EQ(loose->transform()->rotation(), engine::Quaternion(1, 0, 0, 0));

  // Closing the device finishes the file.
  audio->UseDevice(std::make_unique<engine::NullAudioDevice>());
  auto mix = engine::AudioClip::Load(wav.string());
  ASSERT_NE(mix, nullptr);
  // samples() counts per channel, so the buffer needs that number times the channels, while
  // GetData is given the count per channel.
  std::vector<float> samples(static_cast<std::size_t>(mix->samples() * mix->channels()));
  mix->GetData(samples.data(), mix->samples());
  double energy = 0;
  float peak = 0;
  for (float s : samples) {
    energy += static_cast<double>(s) * s;
    peak = std::max(peak, std::abs(s));
  }
  // The peak shows that something was heard, the rms that it was more than a click: one sample of
  // 0.06 among 100000 silent ones passes the peak check but gives an rms of only 0.0002. For an
  // empty file the peak stays 0 and fails.
  const double rms = std::sqrt(energy / static_cast<double>(samples.size()));
  EXPECT_GT(peak, 0.05f);
  EXPECT_GT(rms, 1e-3);
}

TEST(TouchCovfefe, CaseOutsideItsArrayIsOneErrorLine) {
  Corvale::RegisterAllTypes();
  World world;
  TouchCovfefe* c = MakeObject(world);
  // The new component has no effects, sounds or particles, so 2, 0 and -1 all fall outside. Each
  // call logs one error and leaves the object where it is.
  c->StartCase(2);
  c->StartAudio(0);
  EXPECT_EQ(c->StartParticle(-1), nullptr);
  EXPECT_EQ(world.Errors().size(), 3u);
  EXPECT_EQ(c->transform()->localPosition(), Vector3(0));
}

// A copy made with startOnAwake starts every authored effect, and runs its own.
TEST(TouchCovfefe, CopyWithStartOnAwakeStartsItsEffects) {
  Corvale::RegisterAllTypes();
  World world;
  TouchCovfefe* original = MakeObject(world, {0, 2, 0});
  original->effects = {Effect(Kind::scale, {2, 2, 1}, 0.5f, 1),
                       Effect(Kind::translation, {0, 6, 0}, 0.5f, 1)};
  original->StartCase(0);
  // Set after the original has already awoken, so only the copy acts on it. The original runs just
  // the scale effect started by hand.
  original->startOnAwake = true;
  TouchCovfefe* copy = engine::Instantiate(original);
  ASSERT_NE(copy, nullptr);
  EXPECT_TRUE(copy->Running(Kind::scale) && copy->Running(Kind::translation));
  EXPECT_FALSE(copy->Running(Kind::rotation));
  EXPECT_FALSE(original->Running(Kind::translation));
  copy->StartCase(0);  // replaces the copy's effect, not the original's
  EXPECT_TRUE(original->Running(Kind::scale));
  // Longer than the 0.5 seconds of the effects, so both objects must be back at rest, each by its
  // own tasks.
  world.StepSeconds(0.6f);
  EXPECT_EQ(copy->transform()->localPosition(), Vector3(0, 2, 0));
  EXPECT_EQ(original->transform()->localScale(), Vector3(1));
}

// Effects run on the shared holder; an object destroyed mid-effect ends them quietly.
TEST(TouchCovfefe, DestroyedMidEffectEndsItsTasksWithoutErrors) {
  Corvale::RegisterAllTypes();
  World world;
  TouchCovfefe* c = MakeObject(world);
  c->StartCase(Effect(Kind::rotation, {0, 0, 30}, 1, 1));
  c->StartCase(Effect(Kind::translation, {0, 3, 0}, 1, 1));
  world.Step(3);
  engine::Destroy(c->gameObject());
  // Runs past the full second the effects would have lasted, so a task that still reached for the
  // destroyed object would log its error in this time.
  world.StepSeconds(1.2f);
  EXPECT_TRUE(world.Errors().empty()) << world.Errors().front();
}

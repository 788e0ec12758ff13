/*
 * Playback is tested against simulated time: the world is stepped, and the source's state, the
 * device's counters or the mixed samples are compared with what the elapsed time predicts. Tone
 * generates a clip and MakeSource puts it on an object, leaving the start to the test. Null
 * devices serve to check the bookkeeping, while the loopback device keeps its mix in memory, so
 * level, panning and roll-off can be measured. Tests that need a particular device hand it to the
 * audio module before anything plays.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <fstream>

#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioDevice.h"
#include "engine/audio/AudioListener.h"
#include "engine/audio/AudioModule.h"
#include "engine/audio/AudioSource.h"
#include "engine/audio/NullAudioDevice.h"
#include "engine/testing/World.h"

using engine::AudioClip;
using engine::AudioDevice;
using engine::AudioModule;
using engine::AudioSource;
using engine::GameObject;
using engine::testing::World;

namespace {

constexpr float kPi = 3.14159265f;

// Makes a mono cosine of amplitude 0.5. The frame count is seconds times rate, cut to a whole
// number: 0.25 s at 44100 gives 11025 frames. A cosine starts at its peak, which lets the loopback
// test find the first audible frame by a simple threshold.
std::shared_ptr<AudioClip> Tone(float seconds, int rate = 44100, float hz = 440) {
  int frames = static_cast<int>(seconds * rate);
  auto clip = AudioClip::Create("tone", frames, 1, rate);
  std::vector<float> data(frames);
  for (int i = 0; i < frames; ++i)
    data[i] = 0.5f * std::cos(2 * kPi * hz * i / rate);  // loud from the first sample
  clip->SetData(data.data(), frames);
  return clip;
}

// The clip may be null, for the test of a source without one. The returned pointer belongs to the
// world's scene, so it must not be used after the world is gone.
AudioSource* MakeSource(World& world, std::shared_ptr<AudioClip> clip) {
  AudioSource* s = nullptr;
  world.LoadScene("Audio", [&](engine::Scene&) {
    auto* go = GameObject::New("Speaker");
    s = go->AddComponent<AudioSource>();
    // Switched off while the scene is still being built, so the source stays quiet until the test
    // calls Play.
    s->playOnAwake = false;
    s->clip(clip);
  });
  return s;
}

}  // namespace

TEST(AudioSource, OneSecondClipAtPitchTwoStopsAfterHalfASecond) {
  World world;
  AudioSource* s = MakeSource(world, Tone(1.0f));
  s->pitch = 2;
  s->Play();
  EXPECT_TRUE(s->isPlaying());
  // At pitch 2 the clip runs twice as fast as the world: 0.45 s of stepping reaches 0.9 s in the
  // clip. The next 0.06 s would bring it to 1.02 s, past the end, so playback stops and the time
  // returns to 0.
  world.StepSeconds(0.45f);
  EXPECT_TRUE(s->isPlaying());
  EXPECT_NEAR(s->time(), 0.9f, 0.05f);
  world.StepSeconds(0.06f);
  EXPECT_FALSE(s->isPlaying());
  EXPECT_FLOAT_EQ(s->time(), 0.f);
}

TEST(AudioSource, LoopWrapsPauseHoldsAndSeekMoves) {
  World world;
  AudioSource* s = MakeSource(world, Tone(0.5f));
  s->loop = true;
  s->Play();
  world.StepSeconds(0.7f);
  EXPECT_TRUE(s->isPlaying());
  // After 0.7 s a 0.5 s loop has wrapped once and stands at 0.7 - 0.5 = 0.2 s.
  EXPECT_NEAR(s->time(), 0.2f, 0.03f);
  s->Pause();
  EXPECT_FALSE(s->isPlaying());
  // A paused source reports that it is not playing, yet keeps its position, unlike one that ran to
  // its end and went back to 0.
  float held = s->time();
  world.StepSeconds(0.3f);
  EXPECT_FLOAT_EQ(s->time(), held);
  s->UnPause();
  EXPECT_TRUE(s->isPlaying());
  s->time(0.4f);
  EXPECT_FLOAT_EQ(s->time(), 0.4f);
  s->time(9.f);  // clamped to the clip
  // Seeking past the end is clamped even though loop is on; it does not wrap.
  EXPECT_FLOAT_EQ(s->time(), 0.5f);
}

TEST(AudioSource, DisablingStopsAndADisabledSourceRefusesToPlay) {
  World world;
  AudioSource* s = MakeSource(world, Tone(1.0f));
  s->Play();
  world.Step();
  s->gameObject()->SetActive(false);
  EXPECT_FALSE(s->isPlaying());
  // Play on an inactive object is refused with a log message, and the source stays stopped.
  s->Play();
  EXPECT_FALSE(s->isPlaying());
  EXPECT_TRUE(world.LogContains("can't play while it is disabled or inactive"));
  // playOnAwake plays when it is enabled again.
  s->playOnAwake = true;
  s->gameObject()->SetActive(true);
  EXPECT_TRUE(s->isPlaying());
}

TEST(AudioSource, WithoutClipNothingPlaysAndChangingClipStops) {
  World world;
  AudioSource* s = MakeSource(world, nullptr);
  s->Play();
  EXPECT_FALSE(s->isPlaying());
  s->clip(Tone(1.0f));
  s->Play();
  EXPECT_TRUE(s->isPlaying());
  // Assigning another clip during playback stops the source; the new clip needs its own Play.
  s->clip(Tone(0.5f));
  EXPECT_FALSE(s->isPlaying());
}

TEST(AudioSource, SilentDeviceCountsAndKeepsTheVoiceSettings) {
  World world;
  auto* module = world.engine().GetModule<AudioModule>();
  ASSERT_NE(module, nullptr);
  EXPECT_FALSE(module->deviceOpen());  // nothing opened until a sound plays
  AudioSource* s = MakeSource(world, Tone(0.2f));
  s->volume = 0.25f;
  s->spatialBlend = 1;
  s->transform()->position(engine::Vector3(1, 2, 3));
  s->Play();
  world.Step();
  // The cast is valid only as long as the device a test world opens by itself is the null one.
  auto& device = static_cast<engine::NullAudioDevice&>(module->device());
  EXPECT_EQ(device.stats().voicesStarted, 1);
  const auto* params = device.voiceParams(0);
  ASSERT_NE(params, nullptr);
  EXPECT_FLOAT_EQ(params->volume, 0.25f);
  EXPECT_EQ(params->position, engine::Vector3(1, 2, 3));
  // The clip lasts 0.2 s, so this step runs past its end and the device should have been told to
  // stop the voice.
  world.StepSeconds(0.3f);
  EXPECT_EQ(device.stats().voicesStopped, 1);
}

TEST(AudioSource, AFailingDeviceStillKeepsPlaybackTime) {
  World world;
  auto* module = world.engine().GetModule<AudioModule>();
  auto null = std::make_unique<engine::NullAudioDevice>();
  // Set before the device is handed over, because the move below leaves this pointer empty.
  null->failVoices(true);
  module->UseDevice(std::move(null));
  AudioSource* s = MakeSource(world, Tone(0.5f));
  s->Play();
  // Playback time advances without a working voice: at 0.25 s the 0.5 s clip is still playing, and
  // at 0.55 s it has ended.
  world.StepSeconds(0.25f);
  EXPECT_TRUE(s->isPlaying());
  world.StepSeconds(0.3f);
  EXPECT_FALSE(s->isPlaying());
}

TEST(AudioDevice, WithoutAnOutputFallsBackToSilenceInOneLine) {
  World world;
  AudioDevice::Options o;
  o.kind = AudioDevice::Kind::System;
  o.deviceName = "no-such-device";
  auto d = AudioDevice::Open(o);
  // Even for an unknown device name Open returns a usable object, of the silent kind. The fallback
  // is logged once and does not count as an error.
  ASSERT_NE(d, nullptr);
  EXPECT_EQ(d->kind(), AudioDevice::Kind::Silent);
  EXPECT_EQ(world.LogCount("sounds play silently"), 1);
  EXPECT_TRUE(world.Errors().empty());
}

TEST(AudioDevice, CommandLineChoosesTheBackend) {
  EXPECT_EQ(AudioDevice::ForCommandLine(true, "").kind, AudioDevice::Kind::Silent);
  EXPECT_EQ(AudioDevice::ForCommandLine(false, "").kind, AudioDevice::Kind::System);
  // A file path wins over the flag: true alone chooses Silent, but true with a path chooses
  // Loopback.
  auto o = AudioDevice::ForCommandLine(true, "/tmp/mix.wav");
  EXPECT_EQ(o.kind, AudioDevice::Kind::Loopback);
  EXPECT_EQ(o.wavOut, "/tmp/mix.wav");
}

TEST(AudioDevice, LoopbackMixHoldsTheClipsSamplesAndTheWavFileToo) {
  World world;
  auto wav = world.dataPath() / "mix.wav";
  AudioDevice::Options o;
  o.kind = AudioDevice::Kind::Loopback;
  o.wavOut = wav.string();
  auto device = AudioDevice::Open(o);
  ASSERT_EQ(device->kind(), AudioDevice::Kind::Loopback) << "no loopback device";
  auto* module = world.engine().GetModule<AudioModule>();
  module->UseDevice(std::move(device));

  auto clip = Tone(0.25f);
  AudioSource* s = MakeSource(world, clip);
  s->Play();
  // Twice the clip's length, so the mix holds the tone followed by silence, and both parts can be
  // checked.
  world.StepSeconds(0.5f);
  EXPECT_FALSE(s->isPlaying());

  const std::vector<float>* mix = module->device().mix();
  ASSERT_NE(mix, nullptr);
  // The mix is interleaved stereo, left then right, so two floats make one frame.
  const int frames = static_cast<int>(mix->size() / 2);
  // Half a second is 22050 frames. The tolerance of 1470 frames is a thirtieth of a second, which
  // allows for stepping in whole world frames.
  EXPECT_NEAR(frames, 0.5 * 44100, 44100 / 30.0);
  // Find the sound's start, then compare the left channel with the clip.
  int start = 0;
  while (start < frames && std::abs((*mix)[start * 2]) < 1e-6f) ++start;
  // If no sample passed the threshold, start equals frames and there would be nothing to compare.
  ASSERT_LT(start, frames);
  std::vector<float> samples(clip->samples());
  clip->GetData(samples.data(), clip->samples());
  double dot = 0, cc = 0, mm = 0;
  // Leaves out the last 64 frames of the clip and never reads past the end of the mix.
  const int n = std::min<int>(clip->samples() - 64, frames - start);
  for (int i = 0; i < n; ++i) {
    double m = (*mix)[(start + i) * 2], c = samples[i];
    // Sums for comparing mix and clip: dot of both, cc and mm the energy of the clip and of the
    // mix.
    dot += m * c, cc += c * c, mm += m * m;
  }
  // Normalised correlation does not depend on loudness: an exactly scaled copy gives 1. The
  // loudness is dot / cc, since for mix = g * clip the sum dot is g * cc.
  const double correlation = dot / std::sqrt(cc * mm);
  EXPECT_GT(correlation, 0.99);
  EXPECT_GT(dot / cc, 0.3);  // audible, not a trace
  // After the clip: silence.
  for (int i = start + clip->samples() + 256; i < frames; ++i)
    ASSERT_LT(std::abs((*mix)[i * 2]), 1e-4f) << i;

  // Replacing the device closes the file; it holds the same mix.
  module->UseDevice(std::make_unique<engine::NullAudioDevice>());
  auto written = AudioClip::Load(wav.string());
  ASSERT_NE(written, nullptr);
  EXPECT_EQ(written->channels(), 2);
  EXPECT_EQ(written->samples(), frames);
  std::vector<float> back(static_cast<std::size_t>(written->samples()) * 2);
  // The count is in frames, while the buffer holds two floats for each of them.
  written->GetData(back.data(), written->samples());
  // Compares one left sample, 100 frames into the sound, with the clip's sample times the measured
  // gain dot / cc.
  EXPECT_NEAR(back[(start + 100) * 2], samples[100] * dot / cc, 2e-3);
}

TEST(AudioClip, LoadsAContentSoundOnceAndReportsItsLength) {
  World world;
  auto path = std::filesystem::path(FABLEWICK_TEST_DATA) / "../../content/sounds/pop.wav";
  auto a = AudioClip::Load(path.string());
  ASSERT_NE(a, nullptr);
  EXPECT_EQ(a->frequency(), 22050);
  EXPECT_EQ(a->channels(), 1);
  EXPECT_NEAR(a->length(), static_cast<float>(a->samples()) / 22050.f, 1e-6f);
  EXPECT_GT(a->length(), 0.01f);
  // Compares pointers: while the first clip is still held, loading the same path returns that very
  // object.
  EXPECT_EQ(AudioClip::Load(path.string()), a);  // decoded once
  EXPECT_EQ(a->name(), "pop");
}

TEST(AudioClip, ABrokenFileGivesOneErrorAndNoClip) {
  World world;
  auto bad = world.dataPath() / "broken.wav";
  // The temporary stream is closed at the end of this statement, so the text is on disk before
  // Load reads it.
  std::ofstream(bad) << "RIFF nonsense";
  EXPECT_EQ(AudioClip::Load(bad.string()), nullptr);
  EXPECT_EQ(world.Errors().size(), 1u);
  EXPECT_EQ(AudioClip::Create("x", 10, 3, 44100), nullptr);  // three channels
}

TEST(AudioListener, TheFirstEnabledListenerPlacesTheDevice) {
  World world;
  AudioSource* s = MakeSource(world, Tone(0.5f));
  auto* ears = GameObject::New("Ears");
  ears->AddComponent<engine::AudioListener>();
  engine::AudioListener::volume(0.5f);
  EXPECT_FLOAT_EQ(engine::AudioListener::volume(), 0.5f);
  // Negative volumes are clamped to 0.
  engine::AudioListener::volume(-1);
  EXPECT_FLOAT_EQ(engine::AudioListener::volume(), 0.f);
  // The volume is set through a static call, not on one listener, so it is put back to full before
  // the sound plays.
  engine::AudioListener::volume(1);
  s->Play();
  world.Step(2);
  EXPECT_TRUE(s->isPlaying());
}

namespace {

// Peak of each channel of the loopback mix of one positioned source.
std::pair<float, float> PositionedPeaks(engine::Vector3 position, engine::AudioRolloffMode mode) {
  World world;
  AudioDevice::Options o;
  o.kind = AudioDevice::Kind::Loopback;
  auto* module = world.engine().GetModule<AudioModule>();
  module->UseDevice(AudioDevice::Open(o));
  AudioSource* s = MakeSource(world, Tone(0.2f));
  s->spatialBlend = 1;
  s->rolloffMode = mode;
  // With these distances a logarithmic source is at full level at distance 1, and a linear one has
  // faded out at 20.
  s->minDistance = 1;
  s->maxDistance = 20;
  s->transform()->position(position);
  auto* ears = GameObject::New("Ears");  // at the origin, looking along +z
  ears->AddComponent<engine::AudioListener>();
  s->Play();
  // Longer than the 0.2 s tone, so the peaks cover the whole sound.
  world.StepSeconds(0.25f);
  float left = 0, right = 0;
  // The reference points into the module's device and is valid only while this world lives; the
  // peaks are returned by value.
  const auto& mix = *module->device().mix();
  for (std::size_t i = 0; i + 1 < mix.size(); i += 2) {
    left = std::max(left, std::abs(mix[i]));
    right = std::max(right, std::abs(mix[i + 1]));
  }
  return {left, right};
}

}  // namespace

TEST(AudioDevice, PositionedSourcesPanAndFadeWithDistance) {
  auto [nearL, nearR] = PositionedPeaks({0, 0, 1}, engine::AudioRolloffMode::Logarithmic);
  // The gain is minDistance / distance: 1 / 1 for the near source and 1 / 10 for the far one,
  // hence the expected ratio of 0.1.
  auto [farL, farR] = PositionedPeaks({0, 0, 10}, engine::AudioRolloffMode::Logarithmic);
  // Guards the division below; a silent near source would make the ratio meaningless.
  ASSERT_GT(nearL, 0.05f);
  EXPECT_NEAR(farL / nearL, 0.1f, 0.02f);  // inverse distance from minDistance
  auto [rightL, rightR] = PositionedPeaks({2, 0, 0}, engine::AudioRolloffMode::Linear);
  EXPECT_GT(rightR, rightL * 1.5f);  // +x is the listener's right
  auto [beyondL, beyondR] = PositionedPeaks({0, 0, 30}, engine::AudioRolloffMode::Linear);
  EXPECT_LT(beyondL + beyondR, 1e-4f);  // linear roll-off is silent past maxDistance
}

// libFuzzer target: arbitrary bytes as a video clip. The player must refuse
// it with lines or prepare it and play it to its end (or for a bounded number
// of frames) without crashing, reading outside a picture or a sound frame, or
// holding more than its caps.
#include <chrono>
#include <cstddef>
#include <cstdint>
#include <thread>

#include "engine/audio/AudioSource.h"
#include "engine/core/GameObject.h"
#include "engine/video/VideoPlayer.h"
#include "tools/fuzz/FuzzWorld.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  engine::testing::World& world = fuzz::TheWorld();
  static engine::VideoPlayer* vp = [&world] {
    engine::VideoPlayer* p = nullptr;
    world.LoadScene("Fuzz", [&p](engine::Scene&) {
      auto* go = engine::GameObject::New("Screen");
      auto* audio = go->AddComponent<engine::AudioSource>();
      audio->playOnAwake = false;
      p = go->AddComponent<engine::VideoPlayer>();
      p->SetTargetAudioSource(0, audio);
    });
    return p;
  }();
  const auto file = fuzz::Scratch() / "clip";
  fuzz::WriteFile(file, fuzz::Text(data, size));
  vp->url("");
  vp->url(file.string());
  vp->Play();
  // Preparing runs on a worker: step until it plays or gave up.
  for (int i = 0; i < 2000 && !vp->isPlaying() && world.Errors().empty(); ++i) {
    world.Step();
    std::this_thread::sleep_for(std::chrono::microseconds(100));
  }
  for (int i = 0; i < 120 && vp->isPlaying(); ++i) {
    world.Step();
    std::this_thread::yield();
  }
  vp->Stop();
  world.ClearLog();
  return 0;
}

// Photos and the album. A capture at 1920x1080 in the Forest: the extra time
// of the frame in which it is taken and of the worst frame after it while the
// encoder runs beside them (budget 8 ms each; the median of the captures). Paging an album of 50
// photos from end to end and back: the most picture textures held at once (budget 3) and the frames
// until each page shows (budget 2).
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <memory>
#include <thread>

#include "engine/assets/SceneLoader.h"
#include "engine/render/Camera.h"
#include "engine/render/RenderModule.h"
#include "engine/render/Texture2D.h"
#include "engine/services/Application.h"
#include "engine/testing/World.h"
#include "engine/ui/RawImage.h"
#include "src/Registration.h"
#include "src/game/album/Galerie.h"
#include "src/game/album/ScreenShoot_overview.h"
#include "src/game/flow/GameMode.h"

namespace {

namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;
using Corvale::Fablewick::Galerie;
using Corvale::Fablewick::GameMode;
using Corvale::Fablewick::ScreenShoot_overview;

double StepMs(engine::testing::World& world) {
  const auto t0 = Clock::now();
  world.Step();
  return std::chrono::duration<double, std::milli>(Clock::now() - t0).count();
}

// The Forest at 1920x1080 on the GL context, as the game loads it; null (and
// the benchmark skipped) without GL.
std::unique_ptr<engine::testing::World> ForestAt1080p(benchmark::State& state) {
  Corvale::RegisterAllTypes();
  engine::testing::World::Options o;
  o.gl = true;
  o.screenWidth = 1920;
  o.screenHeight = 1080;
  auto world = std::make_unique<engine::testing::World>(o);
  if (!world->hasGL()) {
    state.SkipWithError("no GL context");
    return nullptr;
  }
  engine::Scene& scene = world->LoadScene("Forest", nullptr);
  GameMode::Instance()->EventsTransition(nullptr, 1);
  engine::SceneLoader::LoadFile("scenes/Forest.scene.json", scene);
  return world;
}

void BM_CaptureAt1080p(benchmark::State& state) {
  auto forest = ForestAt1080p(state);
  if (!forest) return;
  engine::testing::World& world = *forest;
  auto* shot = engine::GameObject::New("Photo")->AddComponent<ScreenShoot_overview>();
  world.Step(5);
  std::vector<double> base, extraFirst, extraAfter;
  for (auto _ : state) {
    // The frame without a capture, as the median of a few.
    std::vector<double> plain;
    for (int i = 0; i < 5; ++i) plain.push_back(StepMs(world));
    std::sort(plain.begin(), plain.end());
    const double typical = plain[2];
    const int saved = world.LogCount("New screenshot at");
    shot->CharacterPicture();
    const double first = StepMs(world);
    double worst = 0;
    int frames = 0;
    while (world.LogCount("New screenshot at") == saved) {
      worst = std::max(worst, StepMs(world));
      ++frames;
      if (!world.Errors().empty()) {
        state.SkipWithError(world.Errors().front().c_str());
        return;
      }
    }
    // The worst of as many frames without a capture: the worst of several
    // frames is longer than a typical one on a busy machine anyway.
    double worstPlain = 0;
    for (int i = 0; i < std::max(1, frames); ++i) worstPlain = std::max(worstPlain, StepMs(world));
    base.push_back(typical);
    extraFirst.push_back(first - typical);
    extraAfter.push_back(std::max(0.0, worst - worstPlain));
  }
  // Medians: the machine may be busy with other work.
  auto median = [](std::vector<double> v) {
    std::sort(v.begin(), v.end());
    return v.empty() ? 0.0 : v[v.size() / 2];
  };
  state.counters["frame_ms"] = median(base);
  state.counters["capture_frame_extra_ms"] = median(extraFirst);
  state.counters["later_frame_extra_ms"] = median(extraAfter);
}
BENCHMARK(BM_CaptureAt1080p)->Unit(benchmark::kMillisecond)->Iterations(5);

// Where a capture's time goes: the copy after the camera's pass (in the
// frame), the read started into a pixel buffer a frame later, the mapping of
// the buffer a frame after that, and the PNG encoding (on the worker).
void BM_CaptureSteps1080p(benchmark::State& state) {
  auto forest = ForestAt1080p(state);
  if (!forest) return;
  engine::testing::World& world = *forest;
  world.Step(5);
  engine::RenderDevice& device = engine::RenderModule::Current()->device();
  double copy = 0, read = 0, map = 0, encode = 0;
  int n = 0;
  std::vector<std::uint8_t> pixels;
  for (auto _ : state) {
    world.Step();
    auto t0 = Clock::now();
    const std::uint64_t id = device.BeginCapture(nullptr, 1920, 1080);
    auto t1 = Clock::now();
    device.Finish();  // the frame after: the GPU is done with the copy
    auto t2 = Clock::now();
    const int started = device.PollCapture(id, pixels);  // the read into the pixel buffer
    auto t3 = Clock::now();
    device.Finish();  // a frame later again
    auto t4 = Clock::now();
    if (started != 0 || device.PollCapture(id, pixels) != 1) {
      state.SkipWithError("the capture was not read after the GPU finished");
      return;
    }
    auto t5 = Clock::now();
    benchmark::DoNotOptimize(engine::Texture2D::EncodePNG(1920, 1080, pixels));
    auto t6 = Clock::now();
    copy += std::chrono::duration<double, std::milli>(t1 - t0).count();
    read += std::chrono::duration<double, std::milli>(t3 - t2).count();
    map += std::chrono::duration<double, std::milli>(t5 - t4).count();
    encode += std::chrono::duration<double, std::milli>(t6 - t5).count();
    ++n;
  }
  state.counters["copy_ms"] = copy / n;
  state.counters["read_start_ms"] = read / n;
  state.counters["map_ms"] = map / n;
  state.counters["encode_ms_on_worker"] = encode / n;
}
BENCHMARK(BM_CaptureSteps1080p)->Unit(benchmark::kMillisecond)->Iterations(5);

void BM_AlbumPaging50(benchmark::State& state) {
  Corvale::RegisterAllTypes();
  engine::testing::World world;
  Galerie* galerie = nullptr;
  engine::RawImage* image = nullptr;
  world.LoadScene("Album", [&](engine::Scene&) {
    const fs::path album = fs::path(engine::Application::persistentDataPath()) / "album";
    fs::create_directories(album);
    engine::Texture2D photo(1280, 720);
    for (int y = 0; y < 720; ++y)
      for (int x = 0; x < 1280; ++x)
        photo.SetPixel(x, y, engine::Color(x / 1280.0f, y / 720.0f, 0.5f, 1));
    const auto png = photo.EncodeToPNG();
    for (int i = 0; i < 50; ++i)
      std::ofstream(album / (std::to_string(i) + ".png"), std::ios::binary)
          .write(reinterpret_cast<const char*>(png.data()),
                 static_cast<std::streamsize>(png.size()));
    image = engine::GameObject::New("Photo")->AddComponent<engine::RawImage>();
    galerie = engine::GameObject::New("Album")->AddComponent<Galerie>();
    galerie->rawImage = image;
  });
  world.Step();
  int mostHeld = 0, slowestShow = 0;
  for (auto _ : state) {
    for (int pass = 0; pass < 2; ++pass) {
      for (int i = 0; i < 49; ++i) {
        const int wanted = galerie->CurrentID() + (pass == 0 ? 1 : -1);
        if (pass == 0)
          galerie->Next();
        else
          galerie->Prev();
        int frames = 0;
        while (image->texture() != galerie->Images()[static_cast<std::size_t>(wanted)].imgTexture ||
               !image->texture()) {
          world.Step();
          if (++frames > 10) break;
        }
        world.Step();
        slowestShow = std::max(slowestShow, frames);
        mostHeld = std::max(mostHeld, galerie->LoadedCount());
      }
    }
  }
  state.counters["most_textures_held"] = mostHeld;
  state.counters["frames_to_show_page"] = slowestShow;
}
BENCHMARK(BM_AlbumPaging50)->Unit(benchmark::kMillisecond)->Iterations(2);

}  // namespace

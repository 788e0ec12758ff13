#include "app/Session.h"

#include <algorithm>
#include <chrono>
#include <string>
#include <thread>

#include "engine/app/PlatformModule.h"
#include "engine/assets/SceneLoader.h"
#include "engine/audio/AudioModule.h"
#include "engine/core/Debug.h"
#include "engine/core/Random.h"
#include "engine/platform/InputReplay.h"
#include "engine/render/GLRenderDevice.h"
#include "engine/render/QualitySettings.h"
#include "engine/render/RenderModule.h"
#include "engine/render/RenderTexture.h"
#include "engine/render/Screen.h"
#include "engine/render/Texture2D.h"
#include "engine/scene/SceneManager.h"
#include "engine/services/Application.h"
#include "engine/services/BackgroundWriter.h"
#include "engine/services/PlayerPrefs.h"
#include "src/dev/DevTools.h"

namespace fablewick {
namespace {

engine::SdlPlatform::Options PlatformOptions(const Options& o) {
  engine::SdlPlatform::Options po;
  po.width = o.width;
  po.height = o.height;
  po.headless = o.headless;
  return po;
}

bool SaveScreenshot(const std::string& path, int w, int h) {
  engine::RenderTexture::active(nullptr);
  engine::Texture2D shot(w, h, "Screenshot");
  shot.ReadPixels(engine::Rect(0, 0, static_cast<float>(w), static_cast<float>(h)), 0, 0);
  std::string why;
  if (!shot.SavePNG(path, why)) {
    engine::Debug::LogError("The screenshot could not be written to " + path + ": " + why);
    return false;
  }
  engine::Debug::Log("Screenshot saved to " + path);
  return true;
}

}  // namespace

Session::Session(const Options& options) : o_(options), platform_(PlatformOptions(options)) {}
Session::~Session() = default;

bool Session::Open() {
  if (!platform_.ok()) return false;
  auto device = std::make_unique<engine::GLRenderDevice>(false, !o_.headless);
  if (!device->ok()) return false;
  engine::Debug::Log("Renderer: " + device->name());

  modules_.audio = engine::AudioDevice::ForCommandLine(o_.headless, o_.audioOut);
  engine::GLRenderDevice* gl = device.get();
  modules_.device = std::move(device);
  modules_.screenWidth = platform_.drawableWidth();
  modules_.screenHeight = platform_.drawableHeight();
  modules_.present = [this, gl] {
    platform_.Present();
    // Without a window nothing ends the frame for the driver: its queued
    // frames (and their memory) would pile up without end.
    if (o_.headless) gl->Finish();
  };
  modules_.platform = [this](engine::Engine& e) {
    e.AddModule<engine::PlatformModule>(platform_, o_.record.empty() ? nullptr : &recorder_);
  };
  if (!o_.replay.empty())
    modules_.beforeRender = [this](engine::Engine& e) {
      replay_ = &e.AddModule<engine::InputReplay>();
    };
  render_ = &modules_.AddTo(engine_);
  engine::QualitySettings::antiAliasing(Corvale::Fablewick::GameQuality::ScreenSamples(
      o_.scene, engine::SceneManager::sceneNames(), o_.msaa));
  // The device has said why it could not write the mix; like a failed screenshot
  // or recording, that is a failed run.
  if (!o_.audioOut.empty() && engine_.GetModule<engine::AudioModule>()->device().kind() !=
                                  engine::AudioDevice::Kind::Loopback)
    return false;
  if (replay_) {
    if (!replay_->Load(o_.replay)) return false;
    if (!o_.record.empty()) replay_->recorder(&recorder_);
    if (replay_->recordedWidth() &&
        (replay_->recordedWidth() != o_.width || replay_->recordedHeight() != o_.height))
      engine::Debug::LogWarning("Input replay was recorded at " +
                                std::to_string(replay_->recordedWidth()) + "x" +
                                std::to_string(replay_->recordedHeight()) +
                                "; positions are replayed as they are (use --size)");
  }
  Seed();
  engine::Screen::Set(platform_.drawableWidth(), platform_.drawableHeight(), platform_.dpi());
  const int* in = o_.safeInsets;
  engine::Screen::SetSafeInsets(static_cast<float>(in[0]), static_cast<float>(in[1]),
                                static_cast<float>(in[2]), static_cast<float>(in[3]));
  return true;
}

void Session::Seed() {
  const std::optional<std::uint32_t> recorded =
      replay_ ? replay_->recordedSeed() : std::optional<std::uint32_t>();
  std::uint32_t seed = 0;
  if (o_.seed) {
    seed = *o_.seed;
    if (recorded && *recorded != seed)
      engine::Debug::LogWarning("Input replay was recorded with seed " + std::to_string(*recorded) +
                                "; --seed " + std::to_string(seed) + " is used");
  } else {
    seed = recorded ? *recorded : engine::RandomGenerator::DeviceSeed();
  }
  engine::Random::InitState(seed);
  recorder_.seed(seed);
  engine::Debug::Log("Random seed " + std::to_string(seed));
}

bool Session::LoadScene() {
  engine::Scene& scene = engine_.CreateScene(o_.scene);
  engine_.SetActiveScene(scene);
  int counter = engine::Debug::AddSink([this](engine::LogLevel level, std::string_view) {
    if (level == engine::LogLevel::Error) ++sceneErrors_;
  });
  const bool loaded = engine::SceneLoader::LoadFile("scenes/" + o_.scene + ".scene.json", scene);
  engine::Debug::RemoveSink(counter);
  if (!loaded) return false;
  // The frame-rate read-out, free-flying camera and screenshot key: --dev only.
  Corvale::Utils::DevTools::Install();
  return true;
}

void Session::Run() {
  // Headless and replayed runs step a fixed 1/60 s so a replay is exact.
  const bool fixedStep = o_.headless || replay_;
  int frames = o_.frames;
  if (frames < 0 && o_.headless) frames = replay_ ? std::max(1, replay_->lastFrame() + 1) : 120;
  auto last = std::chrono::steady_clock::now();
  for (int f = 0; (frames < 0 || f < frames) && !engine_.quitRequested(); ++f) {
    if (engine_.paused()) {
      // In the background: sleep until the platform has an event, then let the
      // engine poll it; no frame runs and no time passes.
      platform_.WaitForEvent(500);
      engine_.Frame(0);
      last = std::chrono::steady_clock::now();
      --f;
      continue;
    }
    auto now = std::chrono::steady_clock::now();
    double real = std::chrono::duration<double>(now - last).count();
    last = now;
    const double cpu0 = engine::ThreadCpuSeconds();
    engine_.Frame(fixedStep ? 1.0 / 60.0 : (f == 0 ? 0.0 : real));
    const double cpu = engine::ThreadCpuSeconds() - cpu0;
    const double renderSeconds = render_->lastRenderSeconds();
    // Kept only when asked for: an hour of frames is megabytes.
    if (o_.stats) stats_.Add(std::max(0.0, cpu - renderSeconds) * 1000, renderSeconds * 1000);
    // Pacing: sleep to the frame's deadline when a target rate is set.
    int fps = o_.fps >= 0 ? o_.fps : engine::Application::targetFrameRate();
    if (!o_.headless && fps > 0) {
      auto deadline = now + std::chrono::duration_cast<std::chrono::steady_clock::duration>(
                                std::chrono::duration<double>(1.0 / fps));
      std::this_thread::sleep_until(deadline);
    }
  }
}

int Session::Finish() {
  // Stopping at --frames ends the run as a quit does: the level saves.
  engine_.Quit();
  int rc = 0;
  const int w = render_->screenWidth(), h = render_->screenHeight();
  if (!o_.screenshot.empty() && !SaveScreenshot(o_.screenshot, w, h)) rc = 1;
  if (!o_.record.empty() && !recorder_.Save(o_.record, w, h)) rc = 1;
  if (engine::PlayerPrefs::dirty()) engine::PlayerPrefs::Save();
  engine::BackgroundWriter::Flush();
  // A headless run is a check: a scene that loaded with errors fails it.
  if (o_.headless && sceneErrors_ > 0) {
    engine::Debug::LogError("The scene " + o_.scene + " loaded with " +
                            std::to_string(sceneErrors_) + " error(s)");
    rc = 1;
  }
  if (o_.stats) stats_.Print(engine_.time().frameCount);
  engine::Debug::Log("Stopped after " + std::to_string(engine_.time().frameCount) + " frames");
  return rc;
}

}  // namespace fablewick

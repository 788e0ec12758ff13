// fablewick: the game's executable. Opens the window (or an offscreen
// surface with --headless), loads a scene from content/scenes and runs the
// engine's frame loop. The game starts at "Start" (the start-up curtain, then
// the menu); "Demo" is a small lit scene of the procedural meshes.
#include <fcntl.h>
#include <malloc.h>
#include <sys/resource.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <ctime>
#include <filesystem>
#include <fstream>
#include <memory>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "app/DemoSpin.h"
#include "engine/animation/AnimationModule.h"
#include "engine/animation/AnimationTypes.h"
#include "engine/app/PlatformModule.h"
#include "engine/app/StandardModules.h"
#include "engine/assets/AssetDatabase.h"
#include "engine/assets/SceneLoader.h"
#include "engine/assets/TypeRegistry.h"
#include "engine/audio/AudioModule.h"
#include "engine/audio/AudioTypes.h"
#include "engine/core/Debug.h"
#include "engine/core/Engine.h"
#include "engine/particles/ParticleModule.h"
#include "engine/particles/ParticleTypes.h"
#include "engine/physics/Physics2DWorld.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/platform/InputRecorder.h"
#include "engine/platform/InputReplay.h"
#include "engine/platform/SdlPlatform.h"
#include "engine/render/GLRenderDevice.h"
#include "engine/render/QualitySettings.h"
#include "engine/render/RenderModule.h"
#include "engine/render/RenderTexture.h"
#include "engine/render/RenderTypes.h"
#include "engine/render/Screen.h"
#include "engine/render/Texture2D.h"
#include "engine/scene/SceneManager.h"
#include "engine/services/Application.h"
#include "engine/services/AtomicFile.h"
#include "engine/services/BackgroundWriter.h"
#include "engine/services/DataFolderLock.h"
#include "engine/services/LogFile.h"
#include "engine/services/PlayerPrefs.h"
#include "engine/ui/UIModule.h"
#include "engine/ui/UiTypes.h"
#include "src/Registration.h"
#include "src/dev/DevTools.h"
#include "src/game/flow/GameQuality.h"
#include "src/game/progress/LevelProgress.h"

namespace {

// Taken as early as static initialisation allows; the process start from
// /proc is preferred (it also counts loading the libraries).
const auto kStaticStart = std::chrono::steady_clock::now();

double SecondsSinceProcessStart() {
  std::ifstream stat("/proc/self/stat");
  std::string text((std::istreambuf_iterator<char>(stat)), std::istreambuf_iterator<char>());
  auto close = text.rfind(')');
  timespec boot{};
  if (close != std::string::npos && clock_gettime(CLOCK_BOOTTIME, &boot) == 0) {
    // Fields after the command name; starttime is field 22 overall (20th after it).
    std::vector<std::string> f;
    std::size_t p = close + 2;
    while (p < text.size()) {
      auto q = text.find(' ', p);
      f.push_back(text.substr(p, q - p));
      if (q == std::string::npos) break;
      p = q + 1;
    }
    if (f.size() > 19) {
      double start = std::stod(f[19]) / static_cast<double>(sysconf(_SC_CLK_TCK));
      double now = boot.tv_sec + boot.tv_nsec * 1e-9;
      if (now >= start) return now - start;
    }
  }
  return std::chrono::duration<double>(std::chrono::steady_clock::now() - kStaticStart).count();
}

void Usage() {
  std::puts(
      "usage: fablewick [options]\n"
      "  --scene NAME          scene to open (default: the first scene, \"Start\")\n"
      "  --headless            no window: render offscreen (fixed 1/60 s steps)\n"
      "  --frames N            stop after N frames (headless default: 120)\n"
      "  --screenshot FILE.png save the last frame as a PNG\n"
      "  --size WxH            window or offscreen size in pixels (default 1280x720)\n"
      "  --msaa N              samples per pixel of the screen: 0 or 1 (off), 2, 4 or 8\n"
      "                        (default: 4 for the game's scenes, those on the scene\n"
      "                        list; off for other scenes, such as Demo)\n"
      "  --fps N               cap the window at N frames a second (0: uncapped, for\n"
      "                        measuring; default: the game's target frame rate)\n"
      "  --data DIR            persistent data folder (default: the user's pref path)\n"
      "  --content DIR         authored content folder\n"
      "  --lang CODE           device language as a locale code (e.g. fr, zh_TW)\n"
      "  --dev                 developer mode (isEditor)\n"
      "  --save-every-frame    with --dev: save the level's progress on every frame\n"
      "  --stats               at exit print one JSON line: time to first frame, frames,\n"
      "                        mean/p99 CPU ms per frame (update and render), peak memory\n"
      "  --record FILE.json    write every input event of the session\n"
      "  --replay FILE.json    feed a recorded session back as platform events\n"
      "  --audio-out FILE.wav  write the sound mix to a WAV file (instead of the speakers)\n"
      "  --help                this text");
}

struct Options {
  std::string scene = "Start";
  bool headless = false;
  int frames = -1;
  std::string screenshot;
  int width = 1280, height = 720;
  bool stats = false;
  std::string record, replay;
  std::string audioOut;
  int fps = -1;  // the frame cap; -1: the game's target frame rate, 0: uncapped
  int msaa = Corvale::Fablewick::GameQuality::kNotChosen;
  std::optional<std::string> data, content;
};

// The data folder must be a folder the game can write: the log and the settings
// live there, and a silent failure would lose them.
bool DataFolderUsable(const std::string& dir, std::string& why) {
  if (dir.empty()) {
    why = "the name is empty";
    return false;
  }
  std::error_code ec;
  std::filesystem::create_directories(dir, ec);
  if (!std::filesystem::is_directory(dir, ec)) {
    why = ec ? ec.message() : "it is not a folder";
    return false;
  }
  // A name of this process's own, made here and never through a link: a
  // planted link must not get another file truncated.
  const std::string probe = dir + "/.fablewick-write-check-" + std::to_string(::getpid());
  ::unlink(probe.c_str());
  int fd = ::open(probe.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0600);
  if (fd < 0) {
    why = std::strerror(errno);
    return false;
  }
  ::close(fd);
  ::unlink(probe.c_str());
  return true;
}

// A command-line value shown in a message: control characters escaped.
std::string Shown(const std::string& s) {
  std::string out;
  for (char c : s) {
    if (static_cast<unsigned char>(c) < 0x20 || c == 0x7f) {
      char buf[8];
      std::snprintf(buf, sizeof buf, "\\x%02x", static_cast<unsigned char>(c));
      out += buf;
    } else {
      out += c;
    }
  }
  return out;
}

// The log is capped: a run that logs without end keeps at most the log and
// its last few copies.
constexpr std::uintmax_t kLogBytes = 1u << 20;
constexpr int kLogCopies = 3;

void StartLog(const std::string& dir) {
  auto log = std::make_shared<engine::LogFile>(dir + "/fablewick.log", kLogBytes, kLogCopies);
  if (!log->ok())
    std::fprintf(stderr, "fablewick: the log %s/fablewick.log cannot be written\n",
                 Shown(dir).c_str());
  engine::Debug::AddSink([log](engine::LogLevel level, std::string_view line) {
    log->Write((level == engine::LogLevel::Error ? "error: " : "") + std::string(line));
  });
}

// What a run killed while writing left behind: with the folder held, no
// writer is at work, so every temporary there is a leftover.
void RemoveHalfWritten(const std::string& dir) {
  for (const std::string& f : engine::AtomicFile::RemoveLeftovers(dir))
    engine::Debug::LogWarning("A file left half-written by an earlier run was removed: " + f);
}

double Percentile(std::vector<double> v, double p) {
  if (v.empty()) return 0;
  std::sort(v.begin(), v.end());
  std::size_t i = static_cast<std::size_t>(std::ceil(p * static_cast<double>(v.size()))) - 1;
  return v[std::min(i, v.size() - 1)];
}
double Mean(const std::vector<double>& v) {
  double s = 0;
  for (double x : v) s += x;
  return v.empty() ? 0 : s / static_cast<double>(v.size());
}

bool SaveScreenshot(const std::string& path, int w, int h) {
  engine::RenderTexture::active(nullptr);
  engine::Texture2D shot(w, h, "Screenshot");
  shot.ReadPixels(engine::Rect(0, 0, static_cast<float>(w), static_cast<float>(h)), 0, 0);
  auto png = shot.EncodeToPNG();
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  out.write(reinterpret_cast<const char*>(png.data()), static_cast<std::streamsize>(png.size()));
  out.flush();
  if (!out || png.empty()) {
    engine::Debug::LogError("The screenshot could not be written to " + path);
    return false;
  }
  engine::Debug::Log("Screenshot saved to " + path);
  return true;
}

}  // namespace

int main(int argc, char** argv) {
  // The software GL driver allocates and frees its frame's working memory
  // every frame (more with multisampling); glibc's default gives the top of
  // the heap back after each free (a hundred brk calls a frame), so every frame
  // paid its page faults again. Freed memory is kept up to 64 MiB, and blocks up
  // to 32 MiB (the ceiling glibc's own threshold grows to) come from the heap,
  // which setting the trim threshold would otherwise fix at 128 KiB.
#ifdef __GLIBC__
  mallopt(M_TRIM_THRESHOLD, 64 << 20);
  mallopt(M_MMAP_THRESHOLD, 32 << 20);
#endif
  Options o;
  for (int i = 1; i < argc; ++i) {
    std::string a = argv[i];
    auto next = [&]() -> std::string {
      if (i + 1 >= argc) {
        std::fprintf(stderr, "fablewick: %s needs a value\n", Shown(a).c_str());
        std::exit(2);
      }
      return argv[++i];
    };
    auto number = [&](const std::string& s, int lo) {
      char* end = nullptr;
      long v = std::strtol(s.c_str(), &end, 10);
      if (s.empty() || *end || v < lo || v > 1000000) {
        std::fprintf(stderr, "fablewick: %s needs a number, not '%s'\n", Shown(a).c_str(),
                     Shown(s).c_str());
        std::exit(2);
      }
      return static_cast<int>(v);
    };
    if (a == "--scene") {
      o.scene = next();
    } else if (a == "--headless") {
      o.headless = true;
    } else if (a == "--frames") {
      o.frames = number(next(), 1);
    } else if (a == "--fps") {
      o.fps = number(next(), 0);
    } else if (a == "--msaa") {
      std::string s = next();
      o.msaa = number(s, 0);
      if (!Corvale::Fablewick::GameQuality::IsSampleCount(o.msaa)) {
        std::fprintf(stderr, "fablewick: --msaa takes 0, 1, 2, 4 or 8, not '%s'\n",
                     Shown(s).c_str());
        return 2;
      }
    } else if (a == "--screenshot") {
      o.screenshot = next();
    } else if (a == "--size") {
      std::string s = next();
      auto x = s.find('x');
      if (x == std::string::npos) {
        std::fprintf(stderr, "fablewick: --size needs WxH, not '%s'\n", Shown(s).c_str());
        return 2;
      }
      o.width = number(s.substr(0, x), 16);
      o.height = number(s.substr(x + 1), 16);
      if (o.width > 8192 || o.height > 8192) {
        std::fprintf(stderr, "fablewick: --size is at most 8192x8192\n");
        return 2;
      }
    } else if (a == "--data") {
      o.data = next();
    } else if (a == "--content") {
      o.content = next();
    } else if (a == "--lang") {
      engine::Application::systemLanguage(next());
    } else if (a == "--dev") {
      engine::Application::isEditor(true);
    } else if (a == "--save-every-frame") {
      Corvale::Fablewick::LevelProgress::SaveEveryFrame(true);
    } else if (a == "--stats") {
      o.stats = true;
    } else if (a == "--record") {
      o.record = next();
    } else if (a == "--replay") {
      o.replay = next();
    } else if (a == "--audio-out") {
      o.audioOut = next();
    } else if (a == "--help" || a == "-h") {
      Usage();
      return 0;
    } else {
      std::fprintf(stderr, "fablewick: unknown option %s\n", Shown(a).c_str());
      Usage();
      return 2;
    }
  }

  if (o.content) {
    if (o.content->empty()) {
      std::fprintf(stderr, "fablewick: --content needs a folder, not an empty name\n");
      return 2;
    }
    engine::Application::contentPath(*o.content);
  }
  if (o.data) {
    if (o.data->empty()) {
      // An empty name would silently fall back to the user's real folder.
      std::fprintf(stderr, "fablewick: --data needs a folder, not an empty name\n");
      return 2;
    }
    engine::Application::persistentDataPath(*o.data);
  }
  {
    const std::string dir = engine::Application::persistentDataPath();
    std::string why;
    if (!DataFolderUsable(dir, why)) {
      std::fprintf(stderr, "fablewick: the data folder '%s' cannot be written: %s\n",
                   Shown(dir).c_str(), why.c_str());
      return 1;
    }
  }

  // One game at a time on a data folder: a second copy would save over the
  // first one's progress and settings. It says so and stops.
  engine::DataFolderLock dataLock;
  {
    const std::string dir = engine::Application::persistentDataPath();
    std::string why;
    if (!dataLock.Take(dir, why)) {
      std::fprintf(stderr, "fablewick: the data folder '%s' cannot be used: %s\n",
                   Shown(dir).c_str(), why.c_str());
      return 1;
    }
    StartLog(dir);
    RemoveHalfWritten(dir);
  }

  engine::RegisterRenderTypes();
  engine::RegisterUiTypes();
  engine::RegisterAnimationTypes();
  engine::RegisterParticleTypes();
  engine::RegisterAudioTypes();
  engine::TypeRegistry::Instance()
      .Component<fablewick::DemoSpin>("DemoSpin")
      .Field("degreesPerSecond", &fablewick::DemoSpin::degreesPerSecond);
  Corvale::RegisterAllTypes();

  engine::SdlPlatform::Options po;
  po.width = o.width;
  po.height = o.height;
  po.headless = o.headless;
  engine::SdlPlatform platform(po);
  if (!platform.ok()) return 1;
  auto device = std::make_unique<engine::GLRenderDevice>(false, !o.headless);
  if (!device->ok()) return 1;
  engine::Debug::Log("Renderer: " + device->name());

  engine::Engine engine;
  engine::InputRecorder recorder;
  engine::InputReplay* replay = nullptr;
  engine::StandardModules modules;
  modules.audio = engine::AudioDevice::ForCommandLine(o.headless, o.audioOut);
  engine::GLRenderDevice* gl = device.get();
  modules.device = std::move(device);
  modules.screenWidth = platform.drawableWidth();
  modules.screenHeight = platform.drawableHeight();
  modules.present = [&platform, gl, headless = o.headless] {
    platform.Present();
    // Without a window nothing ends the frame for the driver: its queued
    // frames (and their memory) would pile up without end.
    if (headless) gl->Finish();
  };
  modules.platform = [&](engine::Engine& e) {
    e.AddModule<engine::PlatformModule>(platform, o.record.empty() ? nullptr : &recorder);
  };
  if (!o.replay.empty())
    modules.beforeRender = [&](engine::Engine& e) { replay = &e.AddModule<engine::InputReplay>(); };
  auto& render = modules.AddTo(engine);
  engine::QualitySettings::antiAliasing(Corvale::Fablewick::GameQuality::ScreenSamples(
      o.scene, engine::SceneManager::sceneNames(), o.msaa));
  // The device has said why it could not write the mix; like a failed screenshot
  // or recording, that is a failed run.
  if (!o.audioOut.empty() && engine.GetModule<engine::AudioModule>()->device().kind() !=
                                 engine::AudioDevice::Kind::Loopback)
    return 1;
  if (replay) {
    if (!replay->Load(o.replay)) return 1;
    if (!o.record.empty()) replay->recorder(&recorder);
    if (replay->recordedWidth() &&
        (replay->recordedWidth() != o.width || replay->recordedHeight() != o.height))
      engine::Debug::LogWarning("Input replay was recorded at " +
                                std::to_string(replay->recordedWidth()) + "x" +
                                std::to_string(replay->recordedHeight()) +
                                "; positions are replayed as they are (use --size)");
  }
  engine::Screen::Set(platform.drawableWidth(), platform.drawableHeight(), platform.dpi());

  int sceneErrors = 0;
  {
    engine::Scene& scene = engine.CreateScene(o.scene);
    engine.SetActiveScene(scene);
    int counter = engine::Debug::AddSink([&sceneErrors](engine::LogLevel level, std::string_view) {
      if (level == engine::LogLevel::Error) ++sceneErrors;
    });
    const bool loaded = engine::SceneLoader::LoadFile("scenes/" + o.scene + ".scene.json", scene);
    engine::Debug::RemoveSink(counter);
    if (!loaded) return 1;
  }
  // The frame-rate read-out, free-flying camera and screenshot key: --dev only.
  Corvale::Utils::DevTools::Install();

  // Headless and replayed runs step a fixed 1/60 s so a replay is exact.
  const bool fixedStep = o.headless || replay;
  int frames = o.frames;
  if (frames < 0 && o.headless) frames = replay ? std::max(1, replay->lastFrame() + 1) : 120;
  std::vector<double> updateMs, renderMs;
  double firstFrame = -1;
  auto last = std::chrono::steady_clock::now();
  for (int f = 0; (frames < 0 || f < frames) && !engine.quitRequested(); ++f) {
    if (engine.paused()) {
      // In the background: sleep until the platform has an event, then let the
      // engine poll it; no frame runs and no time passes.
      platform.WaitForEvent(500);
      engine.Frame(0);
      last = std::chrono::steady_clock::now();
      --f;
      continue;
    }
    auto now = std::chrono::steady_clock::now();
    double real = std::chrono::duration<double>(now - last).count();
    last = now;
    const double cpu0 = engine::ThreadCpuSeconds();
    engine.Frame(fixedStep ? 1.0 / 60.0 : (f == 0 ? 0.0 : real));
    const double cpu = engine::ThreadCpuSeconds() - cpu0;
    if (o.stats) {  // kept only when asked for: an hour of frames is megabytes
      renderMs.push_back(render.lastRenderSeconds() * 1000);
      updateMs.push_back(std::max(0.0, cpu - render.lastRenderSeconds()) * 1000);
    }
    if (firstFrame < 0) firstFrame = SecondsSinceProcessStart();
    // Pacing: sleep to the frame's deadline when a target rate is set.
    int fps = o.fps >= 0 ? o.fps : engine::Application::targetFrameRate();
    if (!o.headless && fps > 0) {
      auto deadline = now + std::chrono::duration_cast<std::chrono::steady_clock::duration>(
                                std::chrono::duration<double>(1.0 / fps));
      std::this_thread::sleep_until(deadline);
    }
  }

  // Stopping at --frames ends the run as a quit does: the level saves.
  engine.Quit();
  int rc = 0;
  if (!o.screenshot.empty() &&
      !SaveScreenshot(o.screenshot, render.screenWidth(), render.screenHeight()))
    rc = 1;
  if (!o.record.empty() && !recorder.Save(o.record, render.screenWidth(), render.screenHeight()))
    rc = 1;
  if (engine::PlayerPrefs::dirty()) engine::PlayerPrefs::Save();
  engine::BackgroundWriter::Flush();
  // A headless run is a check: a scene that loaded with errors fails it.
  if (o.headless && sceneErrors > 0) {
    engine::Debug::LogError("The scene " + o.scene + " loaded with " + std::to_string(sceneErrors) +
                            " error(s)");
    rc = 1;
  }

  if (o.stats) {
    rusage ru{};
    getrusage(RUSAGE_SELF, &ru);
    nlohmann::json j{{"firstFrameMs", firstFrame * 1000},
                     {"frames", engine.time().frameCount},
                     {"updateCpuMsMean", Mean(updateMs)},
                     {"updateCpuMsP99", Percentile(updateMs, 0.99)},
                     {"renderCpuMsMean", Mean(renderMs)},
                     {"renderCpuMsP99", Percentile(renderMs, 0.99)},
                     {"peakRssMb", static_cast<double>(ru.ru_maxrss) / 1024.0}};
    std::printf("%s\n", j.dump().c_str());
  }
  engine::Debug::Log("Stopped after " + std::to_string(engine.time().frameCount) + " frames");
  return rc;
}

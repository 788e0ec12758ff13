// fablewick in a web page: the same engine and game as the desktop program,
// on the browser platform. The page (site/index.html) has mounted the data
// folder from IndexedDB and the content pack at /content before main runs.
// The browser's animation frame drives Engine::Frame; main returns at once
// and the runtime stays alive.
//
// The page's address may choose, as the desktop's command line does:
// ?scene=NAME, ?lang=CODE, ?msaa=N, ?dev=1.
#include <emscripten.h>
#include <emscripten/html5.h>

#include <algorithm>
#include <cstdlib>
#include <memory>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "app/GameTypes.h"
#include "engine/app/PlatformModule.h"
#include "engine/app/StandardModules.h"
#include "engine/assets/SceneLoader.h"
#include "engine/core/Debug.h"
#include "engine/core/Engine.h"
#include "engine/platform/BrowserPlatform.h"
#include "engine/render/GLRenderDevice.h"
#include "engine/render/QualitySettings.h"
#include "engine/render/RenderModule.h"
#include "engine/render/Screen.h"
#include "engine/scene/SceneManager.h"
#include "engine/services/Application.h"
#include "engine/services/BackgroundWriter.h"
#include "engine/services/PlayerPrefs.h"
#include "src/dev/DevTools.h"
#include "src/game/flow/GameQuality.h"

namespace {

// clang-format off
EM_JS(char*, PageParameter, (const char* name), {
  var v = new URLSearchParams(location.search).get(UTF8ToString(name));
  return v === null ? 0 : stringToNewUTF8(v);
});
EM_JS(void, PageLog, (int level, const char* line), {
  var text = UTF8ToString(line);
  if (level == 2) console.error(text); else if (level == 1) console.warn(text); else console.log(text);
});
EM_JS(void, PageShowsFirstFrame, (), {
  if (Module.onFirstFrame) Module.onFirstFrame();
});
EM_JS(void, PageStopped, (), {
  if (Module.onQuit) Module.onQuit();
});
// clang-format on

std::string Parameter(const char* name) {
  char* v = PageParameter(name);
  std::string s = v ? v : "";
  std::free(v);
  return s;
}

struct Game {
  std::unique_ptr<engine::BrowserPlatform> platform;
  std::unique_ptr<engine::Engine> engine;
  engine::RenderModule* render = nullptr;
  double last = 0;
  bool first = true;
  // CPU milliseconds of the last frames (update and render), for the page's read-out.
  std::vector<double> frameMs;
};

Game* game = nullptr;

void Frame(void*) {
  Game& g = *game;
  engine::Engine& e = *g.engine;
  if (e.quitRequested()) {
    emscripten_cancel_main_loop();
    if (engine::PlayerPrefs::dirty()) engine::PlayerPrefs::Save();
    engine::BackgroundWriter::Flush();
    PageStopped();
    return;
  }
  const double now = emscripten_get_now();
  if (e.paused()) {
    // Hidden: the browser sends no animation frames; one that comes polls only.
    e.Frame(0);
    g.last = now;
    return;
  }
  // A long gap (a frozen tab) counts as one frame, as the desktop's does.
  const double dt = g.first ? 0.0 : std::min(0.25, (now - g.last) / 1000.0);
  g.last = now;
  e.Frame(dt);
  const double cpu = emscripten_get_now() - now;
  if (g.frameMs.size() >= 600) g.frameMs.erase(g.frameMs.begin(), g.frameMs.begin() + 300);
  g.frameMs.push_back(cpu);
  if (g.first) {
    g.first = false;
    PageShowsFirstFrame();
  }
}

}  // namespace

extern "C" {
// The page's read-out of the frame cost since the last reset: {"frames",
// "cpuMsMean", "cpuMsP99"}, milliseconds of the page's thread in Engine::Frame.
EMSCRIPTEN_KEEPALIVE const char* fablewick_stats() {
  static std::string text;
  std::vector<double> v = game ? game->frameMs : std::vector<double>{};
  double mean = 0;
  for (double x : v) mean += x;
  if (!v.empty()) mean /= static_cast<double>(v.size());
  std::sort(v.begin(), v.end());
  const double p99 = v.empty() ? 0 : v[std::min(v.size() - 1, v.size() * 99 / 100)];
  nlohmann::json j{{"frames", v.size()}, {"cpuMsMean", mean}, {"cpuMsP99", p99}};
  text = j.dump();
  return text.c_str();
}
// Starts the frames' read-out afresh (a benchmark measures a steady span).
EMSCRIPTEN_KEEPALIVE void fablewick_stats_reset() {
  if (game) game->frameMs.clear();
}
}

int main() {
  std::string scene = Parameter("scene");
  if (scene.empty()) scene = "Start";
  if (const std::string lang = Parameter("lang"); !lang.empty())
    engine::Application::systemLanguage(lang);
  if (Parameter("dev") == "1") engine::Application::isEditor(true);
  int msaa = Corvale::Fablewick::GameQuality::kNotChosen;
  if (const std::string m = Parameter("msaa"); !m.empty()) {
    const int n = std::atoi(m.c_str());
    if (Corvale::Fablewick::GameQuality::IsSampleCount(n)) msaa = n;
  }

  // The log goes to the page's console, each line at its level.
  engine::Debug::EchoToStderr(false);
  engine::Debug::AddSink([](engine::LogLevel level, std::string_view line) {
    const std::string text(line);
    PageLog(static_cast<int>(level), text.c_str());
  });
  fablewick::RegisterGameTypes();

  game = new Game;  // lives as long as the page
  Game& g = *game;
  g.platform = std::make_unique<engine::BrowserPlatform>();
  if (!g.platform->ok()) return 1;
  auto device = std::make_unique<engine::GLRenderDevice>(true, true);
  if (!device->ok()) return 1;
  engine::Debug::Log("Renderer: " + device->name());

  g.engine = std::make_unique<engine::Engine>();
  engine::Engine& e = *g.engine;
  engine::StandardModules modules;
  modules.audio.kind = engine::AudioDevice::Kind::System;
  modules.device = std::move(device);
  modules.screenWidth = g.platform->drawableWidth();
  modules.screenHeight = g.platform->drawableHeight();
  modules.platform = [&g](engine::Engine& en) {
    en.AddModule<engine::PlatformModule>(*g.platform);
  };
  g.render = &modules.AddTo(e);
  engine::QualitySettings::antiAliasing(Corvale::Fablewick::GameQuality::ScreenSamples(
      scene, engine::SceneManager::sceneNames(), msaa));
  engine::Screen::Set(g.platform->drawableWidth(), g.platform->drawableHeight(), g.platform->dpi());

  engine::Scene& s = e.CreateScene(scene);
  e.SetActiveScene(s);
  if (!engine::SceneLoader::LoadFile("scenes/" + scene + ".scene.json", s)) return 1;
  Corvale::Utils::DevTools::Install();

  g.last = emscripten_get_now();
  // 0: the browser's animation frame paces the frames (the display's rate).
  emscripten_set_main_loop_arg(Frame, nullptr, 0, false);
  return 0;
}

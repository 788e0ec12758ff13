// fablewick: the game's executable. Until the window and renderer exist it
// runs the engine headless for a few seconds and says so.
#include <chrono>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <memory>
#include <string>
#include <thread>

#include "engine/app/Application.h"
#include "engine/core/Debug.h"
#include "engine/core/Engine.h"
#include "engine/physics/Physics2DWorld.h"
#include "engine/physics/PhysicsWorld.h"

namespace {

void Usage() {
  std::puts(
      "usage: fablewick [--content DIR] [--data DIR] [--frames N] [--headless] [--dev]\n"
      "  --content DIR  authored content folder\n"
      "  --data DIR     persistent data folder\n"
      "  --frames N     stop after N frames\n"
      "  --headless     no window\n"
      "  --dev          developer mode");
}

}  // namespace

int main(int argc, char** argv) {
  int frames = 180;
  for (int i = 1; i < argc; ++i) {
    std::string a = argv[i];
    auto next = [&]() -> std::string {
      if (i + 1 >= argc) {
        std::fprintf(stderr, "fablewick: %s needs a value\n", a.c_str());
        std::exit(2);
      }
      return argv[++i];
    };
    if (a == "--content") {
      engine::Application::contentPath(next());
    } else if (a == "--data") {
      engine::Application::persistentDataPath(next());
    } else if (a == "--frames") {
      frames = std::atoi(next().c_str());
    } else if (a == "--headless") {
    } else if (a == "--dev") {
      engine::Application::isEditor(true);
    } else if (a == "--help" || a == "-h") {
      Usage();
      return 0;
    } else {
      std::fprintf(stderr, "fablewick: unknown option %s\n", a.c_str());
      Usage();
      return 2;
    }
  }

  auto logFile = std::make_shared<std::ofstream>(
      engine::Application::persistentDataPath() + "/fablewick.log", std::ios::app);
  engine::Debug::AddSink([logFile](engine::LogLevel level, std::string_view line) {
    *logFile << (level == engine::LogLevel::Error ? "error: " : "") << line << '\n';
    logFile->flush();
  });

  engine::Engine engine;
  engine.AddModule<engine::PhysicsWorld>();
  engine.AddModule<engine::Physics2DWorld>();
  engine::Debug::Log("Rendering is not built yet: running the engine headless for " +
                     std::to_string(frames) + " frames");
  const double dt = 1.0 / engine::Application::targetFrameRate();
  for (int f = 0; f < frames && !engine.quitRequested(); ++f) {
    engine.Frame(dt);
    std::this_thread::sleep_for(std::chrono::duration<double>(dt));
  }
  engine::Debug::Log("Stopped after " + std::to_string(engine.time().frameCount) + " frames");
  return 0;
}

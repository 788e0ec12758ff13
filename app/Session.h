#pragma once
// Session: one run of the game as the command line asked for it: the window
// (or offscreen surface), the engine with its standard modules, the input
// recorder or replay, the frame loop and what is written at the end.
#include <memory>

#include "app/FrameStats.h"
#include "app/Options.h"
#include "engine/app/StandardModules.h"
#include "engine/core/Engine.h"
#include "engine/platform/InputRecorder.h"
#include "engine/platform/SdlPlatform.h"

namespace engine {
class InputReplay;
}

namespace fablewick {

class Session {
 public:
  /// Opens the window or offscreen surface; options must outlive the session.
  explicit Session(const Options& options);
  ~Session();

  /// Starts the renderer and the modules and loads the replay; false (after
  /// the device's or the loader's line) when the run cannot go on.
  bool Open();
  /// Loads the scene the options name and makes it active; false if it could
  /// not be read. Errors logged while loading fail a headless run at the end.
  bool LoadScene();
  /// Seeds the random source: --seed, else the replay's own seed, else a new
  /// one; the recording keeps it. Called by Open, before any scene is made.
  void Seed();
  /// Runs frames until --frames, the replay's end or the game quits.
  void Run();
  /// Ends the run as a quit does (OnApplicationQuit everywhere, once), then
  /// writes the screenshot, the recording and the settings; returns the exit code.
  int Finish();

 private:
  const Options& o_;
  engine::SdlPlatform platform_;
  engine::Engine engine_;
  engine::InputRecorder recorder_;
  engine::InputReplay* replay_ = nullptr;
  engine::StandardModules modules_;
  engine::RenderModule* render_ = nullptr;
  int sceneErrors_ = 0;
  FrameStats stats_;
};

}  // namespace fablewick

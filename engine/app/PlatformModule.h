#pragma once
// PlatformModule: the platform as an engine module. At the platform-events
// step it polls the window's events into engine::Input (and into a recorder
// when one is set), follows the drawable's size into the renderer and Screen,
// turns a window close into Application::Quit, hands the application events
// to AppLifecycle and keeps the screen on while Application::keepScreenOn.
#include "engine/core/Engine.h"
#include "engine/platform/InputRecorder.h"
#include "engine/platform/Platform.h"

namespace engine {

class PlatformModule : public EngineModule {
 public:
  explicit PlatformModule(Platform& platform, InputRecorder* recorder = nullptr);

  void PollEvents() override;
  void recorder(InputRecorder* r) { recorder_ = r; }

 private:
  Platform& platform_;
  InputRecorder* recorder_;
  bool screenOn_ = false;
};

}  // namespace engine
